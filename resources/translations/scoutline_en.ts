<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>BaseAPI</name>
    <message>
        <source>Choose File</source>
        <translation></translation>
    </message>
    <message>
        <source>Open Config</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>DesktopKeyring</name>
    <message>
        <source>No keyring is available.</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>DeviceInfo</name>
    <message>
        <source>Assign</source>
        <translation></translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation></translation>
    </message>
    <message>
        <source>Device Firmware</source>
        <translation></translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation></translation>
    </message>
    <message>
        <source>DeviceInfo</source>
        <translation></translation>
    </message>
    <message>
        <source>Error: Default gateway is not correct</source>
        <translation></translation>
    </message>
    <message>
        <source>Error: IP address is not correct</source>
        <translation></translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation></translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation></translation>
    </message>
    <message>
        <source>Manual</source>
        <translation></translation>
    </message>
    <message>
        <source>Physical Address</source>
        <translation></translation>
    </message>
    <message>
        <source>Preferred DNS</source>
        <translation></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation></translation>
    </message>
    <message>
        <source>Setting</source>
        <translation></translation>
    </message>
    <message>
        <source>Setting failed</source>
        <translation></translation>
    </message>
    <message>
        <source>Setting success, please re-search</source>
        <translation></translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>DeviceModel</name>
    <message>
        <source>IP</source>
        <translation></translation>
    </message>
    <message>
        <source>Setting</source>
        <translation></translation>
    </message>
    <message>
        <source>Type</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>Password</source>
        <translation></translation>
    </message>
    <message>
        <source>The camera refused the last password.</source>
        <translation></translation>
    </message>
    <message>
        <source>Remember it in the keyring</source>
        <translation></translation>
    </message>
    <message>
        <source>Password of the camera account &quot;%1&quot;:</source>
        <translation></translation>
    </message>
    <message>
        <source>Password of the ONVIF account &quot;%1&quot;:</source>
        <translation></translation>
    </message>
    <message>
        <source>OK</source>
        <translation></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>Scoutline</name>
    <message>
        <source>Fireware Files (*.bin)</source>
        <translation></translation>
    </message>
    <message>
        <source>Upgrate Device</source>
        <translation></translation>
    </message>
    <message>
        <source>save Fireware</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>ScoutlineClass</name>
    <message>
        <source>...</source>
        <translation></translation>
    </message>
    <message>
        <source>Devices</source>
        <translation></translation>
    </message>
    <message>
        <source>Language</source>
        <translation></translation>
    </message>
    <message>
        <source>Search</source>
        <translation></translation>
    </message>
    <message>
        <source>Scoutline</source>
        <translation></translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation></translation>
    </message>
    <message>
        <source>backup</source>
        <translation></translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>the environment variable %1</source>
        <translation></translation>
    </message>
    <message>
        <source>the keyring</source>
        <translation></translation>
    </message>
    <message>
        <source>%1 It was not used (taken from %2).</source>
        <translation></translation>
    </message>
    <message>
        <source>No keyring is available.</source>
        <translation></translation>
    </message>
    <message>
        <source>The device password is too long: at most %1 characters are allowed.</source>
        <translation></translation>
    </message>
    <message>
        <source>The ONVIF password is too long: at most %1 characters are allowed.</source>
        <translation></translation>
    </message>
</context>
</TS>
