<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>BaseAPI</name>
    <message>
        <source>Choose File</source>
        <translation>选择升级文件</translation>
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
        <translation>没有可用的密钥环。</translation>
    </message>
</context>
<context>
    <name>DeviceInfo</name>
    <message>
        <source>DeviceInfo</source>
        <translation>设备信息</translation>
    </message>
    <message>
        <source>Assign</source>
        <translation>配置方式</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手动</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation></translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>默认网关</translation>
    </message>
    <message>
        <source>Preferred DNS</source>
        <translation>首选DNS</translation>
    </message>
    <message>
        <source>Physical Address</source>
        <translation>物理地址</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>设备名称</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>Device Firmware</source>
        <translation>软件版本</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>账号</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>MAC Generation</source>
        <translation>MAC生成</translation>
    </message>
    <message>
        <source>Factory Set</source>
        <translation>出厂设置</translation>
    </message>
    <message>
        <source>Generate Profile</source>
        <translation>生成配置文件</translation>
    </message>
    <message>
        <source>Close Page</source>
        <translation>关闭页面</translation>
    </message>
    <message>
        <source>Error: IP address is not correct</source>
        <translation>错误：IP地址格式不正确</translation>
    </message>
    <message>
        <source>Error: Default gateway is not correct</source>
        <translation>错误：默认网关格式不正确</translation>
    </message>
    <message>
        <source>Setting success, please re-search</source>
        <translation>设置成功，请重新搜索</translation>
    </message>
    <message>
        <source>Setting failed</source>
        <translation>设置失败</translation>
    </message>
    <message>
        <source>Factory Reset success</source>
        <translation>恢复出厂设置成功</translation>
    </message>
    <message>
        <source>Factory Reset failed</source>
        <translation>恢复出厂设置失败</translation>
    </message>
    <message>
        <source>save parameter</source>
        <translation>保存参数</translation>
    </message>
    <message>
        <source>Parameter Files (*.txt)</source>
        <translation>参数文件</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Save succes</source>
        <translation>保存成功</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Save error</source>
        <translation>保存错误</translation>
    </message>
</context>
<context>
    <name>DeviceModel</name>
    <message>
        <source>IP</source>
        <translation></translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>The camera refused the last password.</source>
        <translation>摄像机拒绝了上一次的密码。</translation>
    </message>
    <message>
        <source>Remember it in the keyring</source>
        <translation>在密钥环中记住密码</translation>
    </message>
    <message>
        <source>Password of the camera account &quot;%1&quot;:</source>
        <translation>摄像机账号“%1”的密码：</translation>
    </message>
    <message>
        <source>Password of the ONVIF account &quot;%1&quot;:</source>
        <translation>ONVIF 账号“%1”的密码：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>Scoutline</name>
    <message>
        <source>Upgrate Device</source>
        <translation>升级设备</translation>
    </message>
    <message>
        <source>Import Device</source>
        <translation>导入配置文件</translation>
    </message>
    <message>
        <source>Please select one device </source>
        <translation></translation>
    </message>
    <message>
        <source>information</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Update success </source>
        <translation>升级成功</translation>
    </message>
    <message>
        <source>Update success but reboot failed </source>
        <translation>升级成功但重启失败，请手动重启</translation>
    </message>
    <message>
        <source>Update failed !!!</source>
        <translation>升级失败！！！</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>open file error</source>
        <translation>打开文件失败</translation>
    </message>
    <message>
        <source>save Fireware</source>
        <translation>备份固件</translation>
    </message>
    <message>
        <source>Fireware Files (*.bin)</source>
        <translation>固件(*.bin)</translation>
    </message>
    <message>
        <source>Failed to connect to camera</source>
        <translation>连接摄像机失败</translation>
    </message>
    <message>
        <source>address error</source>
        <translation>地址错误</translation>
    </message>
    <message>
        <source>ip port error</source>
        <translation>ip端口错误</translation>
    </message>
    <message>
        <source>you need pick one</source>
        <translation>需要选择一个设备</translation>
    </message>
</context>
<context>
    <name>ScoutlineClass</name>
    <message>
        <source>Scoutline</source>
        <translation>Scoutline</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>设备列表</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>协议</translation>
    </message>
    <message>
        <source>Onvif</source>
        <translation></translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>0</source>
        <translation></translation>
    </message>
    <message>
        <source>Success:</source>
        <translation>成功：</translation>
    </message>
    <message>
        <source>Fail:</source>
        <translation>失败：</translation>
    </message>
    <message>
        <source>Import Profile</source>
        <translation>导入配置文件</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>...</source>
        <translation></translation>
    </message>
    <message>
        <source>backup</source>
        <translation>备份</translation>
    </message>
    <message>
        <source>v1.0.15</source>
        <translation>v1.0.15</translation>
    </message>
    <message>
        <source>(Product Version)</source>
        <translation>(生产版本)</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>the environment variable %1</source>
        <translation>环境变量 %1</translation>
    </message>
    <message>
        <source>the keyring</source>
        <translation>密钥环</translation>
    </message>
    <message>
        <source>%1 It was not used (taken from %2).</source>
        <translation>%1该密码未被使用（取自%2）。</translation>
    </message>
    <message>
        <source>No keyring is available.</source>
        <translation>没有可用的密钥环。</translation>
    </message>
    <message>
        <source>The device password is too long: at most %1 characters are allowed.</source>
        <translation>设备密码过长：最多允许 %1 个字符。</translation>
    </message>
    <message>
        <source>The ONVIF password is too long: at most %1 characters are allowed.</source>
        <translation>ONVIF 密码过长：最多允许 %1 个字符。</translation>
    </message>
</context>
</TS>
