#include "OnvifContext.h"

#include "soapH.h"
#include "stdsoap2.h"

extern struct Namespace namespaces[];

OnvifContext::OnvifContext() : m_soap(soap_new()) {
    if (m_soap) soap_set_namespaces(m_soap, namespaces);
}

OnvifContext::~OnvifContext() {
    if (!m_soap) return;
    soap_destroy(m_soap);
    soap_end(m_soap);
    soap_free(m_soap);
}

void OnvifContext::setTimeouts(int receiveMs, int sendMs, int connectMs) {
    m_soap->recv_timeout = toolkitTimeout(receiveMs);
    m_soap->send_timeout = toolkitTimeout(sendMs);
    m_soap->connect_timeout = toolkitTimeout(connectMs);
}

int OnvifContext::toolkitTimeout(int ms) { return ms % 1000 == 0 ? ms / 1000 : -ms * 1000; }
