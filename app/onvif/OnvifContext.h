#pragma once
// One gSOAP context of the ONVIF client: default modes, the generated namespace table; released
// (deserialised data deleted, context ended, finished and freed) with the object.

struct soap;

class OnvifContext {
public:
    OnvifContext();
    ~OnvifContext();
    OnvifContext(const OnvifContext&) = delete;
    OnvifContext& operator=(const OnvifContext&) = delete;

    // Null when the context could not be allocated.
    struct soap* get() const {
        return m_soap;
    }
    void setTimeouts(int receiveMs, int sendMs, int connectMs);

    // The toolkit's time-out value for ms: whole seconds as they are, else negative microseconds.
    static int toolkitTimeout(int ms);

private:
    struct soap* m_soap;
};
