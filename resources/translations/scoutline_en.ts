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
</TS>
