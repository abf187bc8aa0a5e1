// The toolkit's WS-Security plugin, built against client code generated without SAML. The plugin
// still names the two SAML namespaces; as plain constants (not macros) they leave its SAML
// functions out.
#include "soapH.h"

static const char SOAP_NAMESPACE_OF_saml1[] = "urn:oasis:names:tc:SAML:1.0:assertion";
static const char SOAP_NAMESPACE_OF_saml2[] = "urn:oasis:names:tc:SAML:2.0:assertion";

#include "plugin/wsseapi.c"
