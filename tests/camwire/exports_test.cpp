// The program binds the library's members by their exported names when it loads.
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

TEST(Exports, MembersTheProgramBindsAreExported) {
    void* library = dlopen(CAMWIRE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const char* names[] = {
        "_ZN15ProtocolControlC1Ev",                            // constructor
        "_ZN15ProtocolControlD1Ev",                            // destructor
        "_ZN15ProtocolControl19ConnectRemoteServerEPKct",      // ConnectRemoteServer
        "_ZN15ProtocolControl17LoginRemoteServerEPKcS1_",      // LoginRemoteServer
        "_ZN15ProtocolControl25SendAndRecvProtocolPacketEhPKciPci",  // SendAndRecvProtocolPacket
        "_ZN15ProtocolControl12CleanConnectEv",                // CleanConnect
        "_ZN15ProtocolControl12UpdateSystemEPKc",              // UpdateSystem
        "_ZN15ProtocolControl13sendUpdateCmdEPKcih",           // sendUpdateCmd
        "_ZN15ProtocolControl7PTZCtrlE7PtzTypeh",              // PTZCtrl
        "_ZN15ProtocolControl16GetPTZCurrentPosEPsS0_",        // GetPTZCurrentPos
        "_ZN15ProtocolControl16SetPTZCurrentPosEss",           // SetPTZCurrentPos
        "_ZN15ProtocolControl12SetLBTacticsEi",                // SetLBTactics
        "_ZN15ProtocolControl14sendResetIOCmdEh",              // sendResetIOCmd
    };
    for (const char* name : names) EXPECT_NE(dlsym(library, name), nullptr) << name;
    EXPECT_EQ(dlsym(library, "_ZN7camwire10DebugTraceEPKcz"), nullptr) << "internals stay hidden";
    dlclose(library);
}

}  // namespace
