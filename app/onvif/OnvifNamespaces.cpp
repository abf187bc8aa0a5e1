// The namespace table that soapcpp2 generated for the client code (35 entries).
#include "wsdd.nsmap"
