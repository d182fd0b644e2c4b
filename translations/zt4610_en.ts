<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>FrmGraph</name>
    <message>
        <source>当前值 </source>
        <translation>Current value </translation>
    </message>
    <message>
        <source>当前值：</source>
        <translation>Current value: </translation>
    </message>
    <message>
        <source>X-Y曲线</source>
        <translation>X-Y curve</translation>
    </message>
    <message>
        <source>X-T曲线</source>
        <translation>X-T curve</translation>
    </message>
    <message>
        <source> 曲线一</source>
        <translation> Curve 1</translation>
    </message>
    <message>
        <source> 曲线二</source>
        <translation> Curve 2</translation>
    </message>
    <message>
        <source> 曲线三</source>
        <translation> Curve 3</translation>
    </message>
    <message>
        <source> 曲线四</source>
        <translation> Curve 4</translation>
    </message>
</context>
<context>
    <name>FrmchSet</name>
    <message>
        <source>输入数据后按回车有效!</source>
        <translation>Press Enter to take the value!</translation>
    </message>
    <message>
        <source>输入数值超出范围!</source>
        <translation>The value is out of range!</translation>
    </message>
    <message>
        <source>机箱号</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>测点号</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>号机箱</source>
        <translation> box</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>数据文件（*.TST）</source>
        <translation>Test data files (*.TST)</translation>
    </message>
    <message>
        <source>保存档案</source>
        <translation>Save As</translation>
    </message>
</context>
<context>
    <name>SerialLink</name>
    <message>
        <source>您没有打开设备 %1 的权限：请执行 sudo usermod -aG %2 $USER 把您的用户加入 %2 组，然后注销并重新登录。</source>
        <translation>You may not open the device %1: run sudo usermod -aG %2 $USER to add your user to the group %2, then log out and in again.</translation>
    </message>
    <message>
        <source>设备不在或已断开</source>
        <translation>the device is missing or disconnected</translation>
    </message>
</context>
<context>
    <name>zt</name>
    <message>
        <source>采样时间</source>
        <translation>Sample time</translation>
    </message>
    <message>
        <source>采样描述</source>
        <translation>Sample description</translation>
    </message>
    <message>
        <source>测点</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>号采集箱</source>
        <translation> box</translation>
    </message>
    <message>
        <source>号机箱</source>
        <translation> box</translation>
    </message>
    <message>
        <source>试验状态</source>
        <translation>Test state</translation>
    </message>
    <message>
        <source>正在查找机箱…</source>
        <translation>Searching for boxes… </translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>结束查找(&amp;E)</source>
        <translation>&amp;End search</translation>
    </message>
    <message>
        <source>目前正处于打开文件状态，是否关闭打开操作?</source>
        <translation>A file is open for browsing. Close it?</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>查找机箱号:</source>
        <translation>Searching box: </translation>
    </message>
    <message>
        <source>号机未平衡,请先执行平衡操作或者进行平衡下传!</source>
        <translation>: box not balanced. Balance it or download the balance results first!</translation>
    </message>
    <message>
        <source>号机通讯出错!</source>
        <translation>: box communication error!</translation>
    </message>
    <message>
        <source>号机丢失,请检查电源状态!</source>
        <translation>: box lost. Check its power!</translation>
    </message>
    <message>
        <source>所有采集箱均已处于平衡状态，</source>
        <translation>All boxes are balanced already; </translation>
    </message>
    <message>
        <source>再次平衡前一状态将丢失。</source>
        <translation>balancing again loses the present balance.</translation>
    </message>
    <message>
        <source>是否确认需要平衡?</source>
        <translation>Balance anyway?</translation>
    </message>
    <message>
        <source>测试文件无法建立:</source>
        <translation>The test file cannot be created:</translation>
    </message>
    <message>
        <source>采样数据将无法保存!</source>
        <translation>The samples cannot be saved!</translation>
    </message>
    <message>
        <source>平衡时间:</source>
        <translation>Balance time:</translation>
    </message>
    <message>
        <source>无当前机号被选中!</source>
        <translation>No box is selected!</translation>
    </message>
    <message>
        <source>可通过在机号所在行双击鼠标左键实现。</source>
        <translation>Double-click the row of a box to select it.</translation>
    </message>
    <message>
        <source>未平衡</source>
        <translation>Unbalanced</translation>
    </message>
    <message>
        <source>平衡</source>
        <translation>Balanced</translation>
    </message>
    <message>
        <source>正在传送</source>
        <translation>Transferring box </translation>
    </message>
    <message>
        <source>号机平衡数据，请等待...</source>
        <translation> balance data, please wait...</translation>
    </message>
    <message>
        <source>正在进行平衡，请等待...</source>
        <translation>Balancing, please wait...</translation>
    </message>
    <message>
        <source>号机正在平衡，请等待...</source>
        <translation>: box balancing, please wait...</translation>
    </message>
    <message>
        <source>正在恢复下位机状态，</source>
        <translation>Restoring the state of box </translation>
    </message>
    <message>
        <source>号机...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>起始测点：</source>
        <translation>First point: </translation>
    </message>
    <message>
        <source>  结束测点：</source>
        <translation>  Last point: </translation>
    </message>
    <message>
        <source>正在恢复下位机状态，请等待...</source>
        <translation>Restoring the boxes&apos; state, please wait...</translation>
    </message>
    <message>
        <source>(数据不可靠)</source>
        <translation>(data unreliable)</translation>
    </message>
    <message>
        <source>泽  拓  仪  器  有  限  公  司</source>
        <translation>泽  拓  仪  器  有  限  公  司</translation>
    </message>
    <message>
        <source>配置文件无法保存:</source>
        <translation>The configuration file cannot be saved:</translation>
    </message>
    <message>
        <source>其中的平衡值和参数仍是旧的，平衡下传会送出旧的平衡值。请检查磁盘空间和文件夹的写入权限。</source>
        <translation>Its balance values and parameters are still the old ones, and a balance download would send the old balance values. Check the disk space and the folder&apos;s write permission.</translation>
    </message>
    <message>
        <source>命令无法发送到通讯端口，机箱未收到本次操作的命令:</source>
        <translation>The command could not be sent to the port; the boxes did not get this operation&apos;s command:</translation>
    </message>
    <message>
        <source>请检查串口线、通讯设置和设备是否仍在。</source>
        <translation>Check the serial cable, the port settings and that the device is still there.</translation>
    </message>
    <message>
        <source>数据文件已存满32767次采样,本次采样数据未保存!</source>
        <translation>The test file holds 32767 samples already; this sample was not saved!</translation>
    </message>
    <message>
        <source>采样数据无法写入数据文件,本次采样数据未保存!</source>
        <translation>The sample could not be written to the test file; it was not saved!</translation>
    </message>
    <message>
        <source>定时采样已停止,已保存的数据完好。</source>
        <translation>Timed sampling has stopped; the samples saved are intact.</translation>
    </message>
    <message>
        <source>数据不存盘时,定时采样方式无效!</source>
        <translation>Timed sampling needs the samples to be saved!</translation>
    </message>
    <message>
        <source>未定义测试文件名称的情况下,定时采样方式无效!</source>
        <translation>Timed sampling needs a test file name!</translation>
    </message>
    <message>
        <source>等待下一次采样(倒计时)……</source>
        <translation>Waiting for the next sample (countdown)…</translation>
    </message>
    <message>
        <source>正在等待采样时刻...</source>
        <translation>Waiting for the sampling time...</translation>
    </message>
    <message>
        <source>号机箱通讯出错!</source>
        <translation>: box communication error!</translation>
    </message>
    <message>
        <source>注意:未定义测试文件名称,数据未保存!</source>
        <translation>Note: no test file name is defined; the data was not saved!</translation>
    </message>
    <message>
        <source>请从新建文件开始定义文件名称!</source>
        <translation>Define a file name with New file first!</translation>
    </message>
    <message>
        <source>采样数据未存盘,是否保存?</source>
        <translation>The sample is not saved. Save it?</translation>
    </message>
    <message>
        <source>正在进行采样，请等待...</source>
        <translation>Sampling, please wait...</translation>
    </message>
    <message>
        <source>原文件保持不变,操作已取消!</source>
        <translation>The file is unchanged; the operation was cancelled!</translation>
    </message>
    <message>
        <source>数据文件已经存在，且已包含采集数据,是否覆盖？</source>
        <translation>The test file exists and holds samples. Overwrite it?</translation>
    </message>
    <message>
        <source>  Y-  覆盖，选择是(Y)清空原有数据</source>
        <translation>  Y - overwrite: Yes empties the file</translation>
    </message>
    <message>
        <source>  N-不覆盖，选择否(N)重定义文件名</source>
        <translation>  N - keep it: No lets you name another file</translation>
    </message>
    <message>
        <source>请建立新的测试文件!</source>
        <translation>Create a new test file!</translation>
    </message>
    <message>
        <source>平均次数太多，超出采样间隔设置</source>
        <translation>Too many averaging passes for the sampling interval</translation>
    </message>
    <message>
        <source>最大平衡次数</source>
        <translation>Most balance passes</translation>
    </message>
    <message>
        <source>次</source>
        <translation> times</translation>
    </message>
    <message>
        <source>号机采集数据，请等待...</source>
        <translation> sample data, please wait...</translation>
    </message>
    <message>
        <source>号采集机数据，请等待1...</source>
        <translation> data, please wait 1...</translation>
    </message>
    <message>
        <source>号机数据，请等待3...</source>
        <translation> data, please wait 3...</translation>
    </message>
    <message>
        <source>号机传送采样数据错误</source>
        <translation>: box sample transfer error</translation>
    </message>
    <message>
        <source> 错误代码：</source>
        <translation> Error code: </translation>
    </message>
    <message>
        <source>数据不可靠</source>
        <translation>data unreliable</translation>
    </message>
    <message>
        <source>采样时间:</source>
        <translation>Sample time:</translation>
    </message>
    <message>
        <source>     采样描述:</source>
        <translation>     Description:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>  → 自动回答：</source>
        <translation>  → answered: </translation>
    </message>
    <message>
        <source>方式一</source>
        <translation>Mode 1</translation>
    </message>
    <message>
        <source>方式二</source>
        <translation>Mode 2</translation>
    </message>
    <message>
        <source>方式三</source>
        <translation>Mode 3</translation>
    </message>
    <message>
        <source>方式四</source>
        <translation>Mode 4</translation>
    </message>
    <message>
        <source>方式五</source>
        <translation>Mode 5</translation>
    </message>
    <message>
        <source>方式六</source>
        <translation>Mode 6</translation>
    </message>
    <message>
        <source>输入非法，合理设置为1至</source>
        <translation>Invalid entry; allowed are 1 to </translation>
    </message>
    <message>
        <source>输入非法，修正系数不能为零值!</source>
        <translation>Invalid entry; the correction cannot be 0!</translation>
    </message>
    <message>
        <source>机箱号</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>一组桥路</source>
        <translation>Bridge group 1</translation>
    </message>
    <message>
        <source>二组桥路</source>
        <translation>Bridge group 2</translation>
    </message>
    <message>
        <source>三组桥路</source>
        <translation>Bridge group 3</translation>
    </message>
    <message>
        <source>四组桥路</source>
        <translation>Bridge group 4</translation>
    </message>
    <message>
        <source>五组桥路</source>
        <translation>Bridge group 5</translation>
    </message>
    <message>
        <source>六组桥路</source>
        <translation>Bridge group 6</translation>
    </message>
    <message>
        <source>单  位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>με</source>
        <translation>με</translation>
    </message>
    <message>
        <source>℃</source>
        <translation>℃</translation>
    </message>
    <message>
        <source>mV</source>
        <translation>mV</translation>
    </message>
    <message>
        <source>MPa</source>
        <translation>MPa</translation>
    </message>
    <message>
        <source>KN</source>
        <translation>KN</translation>
    </message>
    <message>
        <source>修  正</source>
        <translation>Correction</translation>
    </message>
    <message>
        <source>修正系数不能为0值!</source>
        <translation>The correction cannot be 0!</translation>
    </message>
    <message>
        <source>描  述</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>报警设置</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>   OFF</source>
        <translation>   OFF</translation>
    </message>
    <message>
        <source>上限报警</source>
        <translation>Upper alarm</translation>
    </message>
    <message>
        <source>下限报警</source>
        <translation>Lower alarm</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>报警阈值</source>
        <translation>Alarm limit</translation>
    </message>
    <message>
        <source>报警阈值应在-32768至32767之间!</source>
        <translation>The alarm limit must lie between -32768 and 32767!</translation>
    </message>
    <message>
        <source>显示开关</source>
        <translation>Shown</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>ON</translation>
    </message>
    <message>
        <source>请执行查找机箱步骤。</source>
        <translation>Search for the boxes first.</translation>
    </message>
    <message>
        <source>未发现工作机箱，无法继续！</source>
        <translation>No working box found; cannot go on!</translation>
    </message>
    <message>
        <source>无工作机箱，无法进行下一步!</source>
        <translation>No working box; cannot go on!</translation>
    </message>
    <message>
        <source>该端口正被使用!</source>
        <translation>The port is in use!</translation>
    </message>
    <message>
        <source>覆盖前将备份到Temp文件夹,是否覆盖？</source>
        <translation>It is copied to the Temp folder first. Overwrite it?</translation>
    </message>
    <message>
        <source>没有给出 --overwrite，原文件保持不变。</source>
        <translation>No --overwrite was given; the file stays as it is.</translation>
    </message>
    <message>
        <source>不存在的文件</source>
        <translation>a missing file</translation>
    </message>
    <message>
        <source>普通文件</source>
        <translation>a regular file</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>命名管道(FIFO)</source>
        <translation>a FIFO</translation>
    </message>
    <message>
        <source>字符设备</source>
        <translation>a character device</translation>
    </message>
    <message>
        <source>块设备</source>
        <translation>a block device</translation>
    </message>
    <message>
        <source>套接字</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>系统内核的虚拟文件</source>
        <translation>a file of the kernel</translation>
    </message>
    <message>
        <source>无法访问的文件</source>
        <translation>a file that cannot be reached</translation>
    </message>
    <message>
        <source>无法写入文件 %1：%2</source>
        <translation>The file %1 cannot be written: %2</translation>
    </message>
    <message>
        <source>无法读取文件 %1：%2</source>
        <translation>The file %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>文件 %1 不存在。</source>
        <translation>The file %1 does not exist.</translation>
    </message>
    <message>
        <source>无法访问文件 %1：%2</source>
        <translation>The file %1 cannot be reached: %2</translation>
    </message>
    <message>
        <source>%1 不是普通文件，而是%2。</source>
        <translation>%1 is not a regular file but %2.</translation>
    </message>
    <message>
        <source>数据文件 %1 已包含 %2 个采集数据。</source>
        <translation>The test file %1 holds %2 samples.</translation>
    </message>
    <message>
        <source>数据文件 %1 已损坏(文件头与数据不符)。</source>
        <translation>The test file %1 is damaged (its header does not match its data).</translation>
    </message>
    <message>
        <source>文件 %1 不是本系统的测试数据文件(%2 字节)。</source>
        <translation>The file %1 is no test data file of this program (%2 bytes).</translation>
    </message>
    <message>
        <source>另一个程序</source>
        <translation>another program</translation>
    </message>
    <message>
        <source>测试文件 %1 正在由 %2%3(进程号 %4)写入，不能同时由两个程序记录。</source>
        <translation>The test file %1 is being written by %2%3 (process %4); two programs cannot record into one file.</translation>
    </message>
    <message>
        <source>无法为测试文件 %1 建立写入锁 %2：%3</source>
        <translation>The write lock %2 of the test file %1 cannot be made: %3</translation>
    </message>
    <message>
        <source>上限报警，阈值</source>
        <translation>upper alarm, limit </translation>
    </message>
    <message>
        <source>下限报警，阈值</source>
        <translation>lower alarm, limit </translation>
    </message>
    <message>
        <source>描述：</source>
        <translation>Description: </translation>
    </message>
    <message>
        <source>单位：</source>
        <translation>Unit: </translation>
    </message>
    <message>
        <source>报警设置：</source>
        <translation>Alarm: </translation>
    </message>
    <message>
        <source>测量值超过报警阈值</source>
        <translation>The measured value is above the alarm limit</translation>
    </message>
    <message>
        <source>测量值低于报警阈值</source>
        <translation>The measured value is below the alarm limit</translation>
    </message>
    <message>
        <source>Mises等效应力：</source>
        <translation>von Mises stress: </translation>
    </message>
    <message>
        <source>带符号等效应力：</source>
        <translation>Signed equivalent stress: </translation>
    </message>
    <message>
        <source>主应变方向φ：</source>
        <translation>Principal direction φ: </translation>
    </message>
    <message>
        <source>应变莫尔圆圆心：</source>
        <translation>Mohr circle centre (strain): </translation>
    </message>
    <message>
        <source>应变莫尔圆半径：</source>
        <translation>Mohr circle radius (strain): </translation>
    </message>
    <message>
        <source>机箱</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>交换</source>
        <translation>Exchanges</translation>
    </message>
    <message>
        <source>重试</source>
        <translation>Retries</translation>
    </message>
    <message>
        <source>拒收</source>
        <translation>Rejected</translation>
    </message>
    <message>
        <source>不完整</source>
        <translation>Incomplete</translation>
    </message>
    <message>
        <source>平均应答(ms)</source>
        <translation>Mean reply (ms)</translation>
    </message>
    <message>
        <source>机号_测点</source>
        <translation>Box_Point</translation>
    </message>
    <message>
        <source>测点%1</source>
        <translation>Point %1</translation>
    </message>
    <message>
        <source>机号_组号</source>
        <translation>Box_Group</translation>
    </message>
    <message>
        <source>名 称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>比例系数</source>
        <translation>Scale factor</translation>
    </message>
    <message>
        <source>起始测点</source>
        <translation>First point</translation>
    </message>
    <message>
        <source>结束测点</source>
        <translation>Last point</translation>
    </message>
    <message>
        <source>应变片电阻</source>
        <translation>Gauge resistance</translation>
    </message>
    <message>
        <source>应变片电阻不能为0值!</source>
        <translation>The gauge resistance cannot be 0!</translation>
    </message>
    <message>
        <source>导线电阻(双线)</source>
        <translation>Lead resistance (2 wires)</translation>
    </message>
    <message>
        <source>灵敏度系数</source>
        <translation>Gauge factor</translation>
    </message>
    <message>
        <source>灵敏度系数不能为0值!</source>
        <translation>The gauge factor cannot be 0!</translation>
    </message>
    <message>
        <source>弹性模量[x1.0E5MPa]</source>
        <translation>Elastic modulus [x1.0E5MPa]</translation>
    </message>
    <message>
        <source>弹性模量不能为0值!</source>
        <translation>The elastic modulus cannot be 0!</translation>
    </message>
    <message>
        <source>泊松比</source>
        <translation>Poisson&apos;s ratio</translation>
    </message>
    <message>
        <source>泊松比不能为0值!</source>
        <translation>Poisson&apos;s ratio cannot be 0!</translation>
    </message>
    <message>
        <source>磁盘错误，请检查！</source>
        <translation>Disk error, please check!</translation>
    </message>
</context>
<context>
    <name>zt::AboutBox</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>&lt;b&gt;ZT4610静态应变测量系统&lt;/b&gt;</source>
        <translation>&lt;b&gt;ZT4610 Static Strain Measurement System&lt;/b&gt;</translation>
    </message>
    <message>
        <source>版本 %1

驱动同一条RS-232线路上的最多十六台应变采集箱，每台十个测点：查找机箱、参数设置、平衡、单次或定时采样，以应变、应力、应变花或测量值显示，并保存、浏览、绘图、导出和打印测试数据。</source>
        <translation>Version %1

Drives up to sixteen strain measuring boxes of ten points each on one RS-232 line: finds the boxes, sets their parameters, balances, samples once or on a timer, shows strain, stress, rosettes or measured values, and saves, browses, plots, exports and prints the test data.</translation>
    </message>
</context>
<context>
    <name>zt::BalanceDialog</name>
    <message>
        <source>平衡选择窗</source>
        <translation>Balance options</translation>
    </message>
    <message>
        <source>仅平衡选中号机</source>
        <translation>Balance the selected box only</translation>
    </message>
    <message>
        <source>显示平衡结果</source>
        <translation>Show the balance results</translation>
    </message>
    <message>
        <source>确定(&amp;O)</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>取消(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>zt::ConfigFile</name>
    <message>
        <source>文件路径 %1 含有GBK编码无法表示的字符，请换一个文件名或文件夹。</source>
        <translation>The path %1 holds characters GBK cannot hold; choose another file name or folder.</translation>
    </message>
    <message>
        <source>文件路径 %1 超过%2字节，请换一个较短的文件名或文件夹。</source>
        <translation>The path %1 is longer than %2 bytes; choose a shorter file name or folder.</translation>
    </message>
</context>
<context>
    <name>zt::Export</name>
    <message>
        <source>正在处理数据,请等待......</source>
        <translation>Processing the data, please wait......</translation>
    </message>
    <message>
        <source>处理文本结束.</source>
        <translation>Text export finished.</translation>
    </message>
</context>
<context>
    <name>zt::ExportCommands</name>
    <message>
        <source>请指定转换文件存储路径和名称</source>
        <translation>Choose the folder and name of the export file</translation>
    </message>
    <message>
        <source>文本文件(*.TXT *.txt)</source>
        <translation>Text files (*.TXT *.txt)</translation>
    </message>
    <message>
        <source>Word文件(*.DOC *.doc)</source>
        <translation>Word files (*.DOC *.doc)</translation>
    </message>
    <message>
        <source>Excel文件(*.xlsx)</source>
        <translation>Excel workbooks (*.xlsx)</translation>
    </message>
    <message>
        <source>CSV文件(*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>保存为PDF文件</source>
        <translation>Save as PDF</translation>
    </message>
    <message>
        <source>PDF文件(*.pdf *.PDF)</source>
        <translation>PDF files (*.pdf *.PDF)</translation>
    </message>
    <message>
        <source>转换失败！</source>
        <translation>The export failed!</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>%1 已存在。
要替换它吗?</source>
        <translation>%1 exists already.
Replace it?</translation>
    </message>
    <message>
        <source>确认另存为</source>
        <translation>Confirm Save As</translation>
    </message>
    <message>
        <source>工作簿已保存为 %1</source>
        <translation>Workbook saved as %1</translation>
    </message>
    <message>
        <source>打印机不存在或未安装相应驱动程序</source>
        <translation>No printer, or its driver is not installed</translation>
    </message>
    <message>
        <source>没有找到打印机。要把打印内容保存为PDF文件吗?</source>
        <translation>No printer was found. Save the printout as a PDF file?</translation>
    </message>
    <message>
        <source>打印内容已保存为 %1</source>
        <translation>Printout saved as %1</translation>
    </message>
    <message>
        <source>%1 无法写入。</source>
        <translation>%1 cannot be written.</translation>
    </message>
</context>
<context>
    <name>zt::FrmGraph</name>
    <message>
        <source>曲线显示</source>
        <translation>Curves</translation>
    </message>
    <message>
        <source>打印图形</source>
        <translation>Print the curves</translation>
    </message>
    <message>
        <source>PDF 文件 (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
</context>
<context>
    <name>zt::FrmGraphPrivate</name>
    <message>
        <source>当前值 </source>
        <translation>Current value </translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>曲线设置</source>
        <translation>Curves</translation>
    </message>
    <message>
        <source>坐标设置</source>
        <translation>Axes</translation>
    </message>
    <message>
        <source>曲线类型</source>
        <translation>Curve type</translation>
    </message>
    <message>
        <source>绘制</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>X通道：</source>
        <translation>X channel:</translation>
    </message>
    <message>
        <source>Y通道：</source>
        <translation>Y channel:</translation>
    </message>
    <message>
        <source>绘制网格线</source>
        <translation>Draw grid lines</translation>
    </message>
    <message>
        <source>自动坐标</source>
        <translation>Automatic axes</translation>
    </message>
    <message>
        <source>自定义坐标</source>
        <translation>Own axes</translation>
    </message>
    <message>
        <source>X轴最大值</source>
        <translation>X maximum</translation>
    </message>
    <message>
        <source>Y轴最大值</source>
        <translation>Y maximum</translation>
    </message>
    <message>
        <source>X轴坐标间距</source>
        <translation>X step</translation>
    </message>
    <message>
        <source>Y轴坐标间距</source>
        <translation>Y step</translation>
    </message>
    <message>
        <source>缺省间距</source>
        <translation>Default steps</translation>
    </message>
    <message>
        <source>坐标类型</source>
        <translation>Axis type</translation>
    </message>
    <message>
        <source>绘图曲线(&amp;D)</source>
        <translation>&amp;Draw curves</translation>
    </message>
    <message>
        <source>打印图形(&amp;P)</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>复制图形(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>关闭窗口(&amp;E)</source>
        <translation>Clos&amp;e</translation>
    </message>
    <message>
        <source>输入非法，合理设置为0至</source>
        <translation> is invalid; allowed are numbers from 0 to </translation>
    </message>
    <message>
        <source>之间的数值!</source>
        <translation>!</translation>
    </message>
</context>
<context>
    <name>zt::FrmchSet</name>
    <message>
        <source>参数设置</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>号机箱</source>
        <translation> box</translation>
    </message>
    <message>
        <source>测试结果小数点后有效位数只能为0至6!</source>
        <translation>The decimals of measured values must be 0 to 6!</translation>
    </message>
    <message>
        <source>机箱特性</source>
        <translation>Boxes</translation>
    </message>
    <message>
        <source>电桥与试件</source>
        <translation>Bridges and specimen</translation>
    </message>
    <message>
        <source>测点特性</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>测试结果小数点后有效位数：</source>
        <translation>Decimals of measured values:</translation>
    </message>
    <message>
        <source>上限报警色</source>
        <translation>Upper alarm colour</translation>
    </message>
    <message>
        <source>下限报警色</source>
        <translation>Lower alarm colour</translation>
    </message>
    <message>
        <source>工作机号选择</source>
        <translation>Working box</translation>
    </message>
    <message>
        <source>紧缩模式</source>
        <translation>Compact</translation>
    </message>
    <message>
        <source>展开模式</source>
        <translation>Expanded</translation>
    </message>
    <message>
        <source>确定[&amp;O]</source>
        <translation>OK[&amp;O]</translation>
    </message>
    <message>
        <source>应用[&amp;A]</source>
        <translation>Apply[&amp;A]</translation>
    </message>
    <message>
        <source>取消[&amp;C]</source>
        <translation>Cancel[&amp;C]</translation>
    </message>
</context>
<context>
    <name>zt::HelpWindow</name>
    <message>
        <source>ZT4610静态应变测量系统 - 使用帮助</source>
        <translation>ZT4610 Static Strain Measurement System - Help</translation>
    </message>
    <message>
        <source>输入关键字</source>
        <translation>Type a keyword</translation>
    </message>
    <message>
        <source>查找(&amp;S)</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>关键字：</source>
        <translation>Keyword:</translation>
    </message>
    <message>
        <source>未找到</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>共 %1 处</source>
        <translation>%1 found</translation>
    </message>
</context>
<context>
    <name>zt::LineDiagnosisDialog</name>
    <message>
        <source>线路诊断</source>
        <translation>Line diagnostics</translation>
    </message>
    <message>
        <source>刷新(&amp;R)</source>
        <translation>&amp;Refresh</translation>
    </message>
    <message>
        <source>关闭(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>最近采样次数：</source>
        <translation>Last passes:</translation>
    </message>
    <message>
        <source>日志文件 %1 尚无记录。</source>
        <translation>The journal %1 holds nothing yet.</translation>
    </message>
    <message>
        <source>日志文件 %1，统计了最近 %2 次采样。</source>
        <translation>The journal %1, over the last %2 passes.</translation>
    </message>
</context>
<context>
    <name>zt::MainWindow</name>
    <message>
        <source>未发现任何机箱：COM%1（%2）无应答，请检查端口设置、连线和机箱电源。</source>
        <translation>No box found: nothing answered on COM%1 (%2). Check the port settings, the cable and the boxes&apos; power.</translation>
    </message>
    <message>
        <source>该次采集数据被删除后，将不能再恢复</source>
        <translation>A deleted sample cannot be restored</translation>
    </message>
    <message>
        <source>是否确定执行删除操作？</source>
        <translation>Delete it?</translation>
    </message>
    <message>
        <source>操作提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>删除记录时发生错误，不能执行删除操作！</source>
        <translation>An error occurred while deleting; the sample was not deleted!</translation>
    </message>
    <message>
        <source>未定义数据文件名称！</source>
        <translation>No test file name is defined!</translation>
    </message>
    <message>
        <source>得不到采样信息！</source>
        <translation>The sample information cannot be read!</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>保存数据文件名：</source>
        <translation>Test file: </translation>
    </message>
    <message>
        <source>共采样次数：</source>
        <translation>Samples: </translation>
    </message>
    <message>
        <source>平衡时间    :</source>
        <translation>Balance time      :</translation>
    </message>
    <message>
        <source>首次采样时间:</source>
        <translation>First sample time :</translation>
    </message>
    <message>
        <source>末次采样时间:</source>
        <translation>Last sample time  :</translation>
    </message>
    <message>
        <source>采样信息</source>
        <translation>Sample information</translation>
    </message>
    <message>
        <source>目前处于打开文件状态,请先执行查找机箱操作!</source>
        <translation>A file is open for browsing; search for the boxes first!</translation>
    </message>
    <message>
        <source>未发现任何采集箱,请先执行查找机箱操作!</source>
        <translation>No box found; search for the boxes first!</translation>
    </message>
    <message>
        <source>建立新的测试文件</source>
        <translation>Create a new test file</translation>
    </message>
    <message>
        <source>采样时间:</source>
        <translation>Sample time:</translation>
    </message>
    <message>
        <source>      采样描述:</source>
        <translation>      Description:</translation>
    </message>
    <message>
        <source>打开测试数据文件</source>
        <translation>Open a test data file</translation>
    </message>
    <message>
        <source>读文件错误！</source>
        <translation>Error reading the file!</translation>
    </message>
    <message>
        <source>指定的文件已不存在，无法打开</source>
        <translation>The file no longer exists and cannot be opened</translation>
    </message>
    <message>
        <source>该文件为空，无任何采样数据！</source>
        <translation>The file is empty; it holds no samples!</translation>
    </message>
    <message>
        <source>未打开任何工程，操作无效!</source>
        <translation>No test is open; nothing to do!</translation>
    </message>
    <message>
        <source>机箱号检查通过，如需继续测试，请执行平衡下传操作!</source>
        <translation>The boxes passed the check. To go on with the test, download the balance results!</translation>
    </message>
    <message>
        <source>继续测试操作提示</source>
        <translation>Continue test</translation>
    </message>
    <message>
        <source>文件不能覆盖自身！</source>
        <translation>A file cannot overwrite itself!</translation>
    </message>
    <message>
        <source>文件已存在，是否覆盖？</source>
        <translation>The file exists. Overwrite it?</translation>
    </message>
    <message>
        <source>文件覆盖提示信息</source>
        <translation>Overwrite file</translation>
    </message>
    <message>
        <source>磁盘错误，请检查！</source>
        <translation>Disk error, please check!</translation>
    </message>
    <message>
        <source>采样信息:</source>
        <translation>Sample information:</translation>
    </message>
    <message>
        <source>显示：应变值</source>
        <translation>Showing: strain</translation>
    </message>
    <message>
        <source>机箱状态</source>
        <translation>Box status</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>新建文件(&amp;N)...</source>
        <translation>&amp;New file...</translation>
    </message>
    <message>
        <source>继续测试(&amp;C)...</source>
        <translation>&amp;Continue test...</translation>
    </message>
    <message>
        <source>打开文件(&amp;O)...</source>
        <translation>&amp;Open file...</translation>
    </message>
    <message>
        <source>另存为...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>数据格式转换</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>本次采样数据(&amp;B)</source>
        <translation>This &amp;sample</translation>
    </message>
    <message>
        <source>所有采样数据(&amp;A)</source>
        <translation>&amp;All samples</translation>
    </message>
    <message>
        <source>打印机设置(&amp;S)...</source>
        <translation>Printer &amp;setup...</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>参数设置(&amp;C)</source>
        <translation>&amp;Setup</translation>
    </message>
    <message>
        <source>操作(&amp;P)</source>
        <translation>O&amp;perate</translation>
    </message>
    <message>
        <source>查找机箱(&amp;F)</source>
        <translation>&amp;Find boxes</translation>
    </message>
    <message>
        <source>平衡操作(&amp;B)</source>
        <translation>&amp;Balance</translation>
    </message>
    <message>
        <source>平衡结果下传(&amp;D)</source>
        <translation>&amp;Download balance</translation>
    </message>
    <message>
        <source>显示(&amp;D)</source>
        <translation>&amp;Display</translation>
    </message>
    <message>
        <source>显示曲线...</source>
        <translation>Show curves...</translation>
    </message>
    <message>
        <source>首批次数据(&amp;F)</source>
        <translation>&amp;First sample</translation>
    </message>
    <message>
        <source>前一次数据(&amp;U)</source>
        <translation>&amp;Previous sample</translation>
    </message>
    <message>
        <source>后一次数据(&amp;D)</source>
        <translation>&amp;Next sample</translation>
    </message>
    <message>
        <source>末批次数据(&amp;E)</source>
        <translation>&amp;Last sample</translation>
    </message>
    <message>
        <source>删除当前数据(&amp;R)</source>
        <translation>&amp;Remove this sample</translation>
    </message>
    <message>
        <source>采样信息(&amp;M)</source>
        <translation>Sample &amp;information</translation>
    </message>
    <message>
        <source>选项(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>工具栏(&amp;T)</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>状态栏(&amp;S)</source>
        <translation>&amp;Status bar</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>使用帮助(&amp;I)</source>
        <translation>&amp;Instructions</translation>
    </message>
    <message>
        <source>关于(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>工具栏</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>无法建立数据文件夹:</source>
        <translation>The data folder cannot be made:</translation>
    </message>
    <message>
        <source>配置文件和测试文件的备份无法保存；请检查该文件夹的写入权限。</source>
        <translation>The configuration file and the backups of test files cannot be saved; check the folder&apos;s write permission.</translation>
    </message>
    <message>
        <source>配置文件已损坏，机箱参数已恢复为默认值:</source>
        <translation>The configuration file is damaged; the box parameters are back at their defaults:</translation>
    </message>
    <message>
        <source>请检查各机箱和测点的参数设置。</source>
        <translation>Check the parameters of every box and point.</translation>
    </message>
    <message>
        <source>注意:未定义测试文件名称,数据未保存!</source>
        <translation>Note: no test file name is defined; the data was not saved!</translation>
    </message>
    <message>
        <source>不能进行图形方式显示!</source>
        <translation>The curves cannot be shown!</translation>
    </message>
    <message>
        <source>语言(&amp;L)</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>更改的语言在下次启动程序时生效</source>
        <translation>A new language takes effect at the next start of the program</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>Follow the system</translation>
    </message>
    <message>
        <source>ZT4610静态应变测量系统 </source>
        <translation>ZT4610 Static Strain Measurement System </translation>
    </message>
    <message>
        <source>报警测点：</source>
        <translation>Points in alarm: </translation>
    </message>
    <message>
        <source>本次运行的设置将不会保存。</source>
        <translation>The settings of this run will not be saved.</translation>
    </message>
    <message>
        <source>线路诊断(&amp;D)...</source>
        <translation>Line &amp;diagnostics...</translation>
    </message>
    <message>
        <source>显示：应力值</source>
        <translation>Showing: stress</translation>
    </message>
    <message>
        <source>显示：应变花</source>
        <translation>Showing: rosettes</translation>
    </message>
    <message>
        <source>显示：测量值</source>
        <translation>Showing: measured values</translation>
    </message>
    <message>
        <source>新的测试</source>
        <translation>New test</translation>
    </message>
    <message>
        <source>继续测试</source>
        <translation>Continue test</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>打印数据</source>
        <translation>Print data</translation>
    </message>
    <message>
        <source>参数设置</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>查找机箱</source>
        <translation>Find boxes</translation>
    </message>
    <message>
        <source>平衡采集箱</source>
        <translation>Balance the boxes</translation>
    </message>
    <message>
        <source>恢复平衡状态</source>
        <translation>Restore the balance</translation>
    </message>
    <message>
        <source>显示微应变</source>
        <translation>Show microstrain</translation>
    </message>
    <message>
        <source>显示应力</source>
        <translation>Show stress</translation>
    </message>
    <message>
        <source>显示应变花</source>
        <translation>Show rosettes</translation>
    </message>
    <message>
        <source>显示测量值</source>
        <translation>Show measured values</translation>
    </message>
    <message>
        <source>显示曲线</source>
        <translation>Show curves</translation>
    </message>
    <message>
        <source>首批数据</source>
        <translation>First sample</translation>
    </message>
    <message>
        <source>前一次数据</source>
        <translation>Previous sample</translation>
    </message>
    <message>
        <source>后一次数据</source>
        <translation>Next sample</translation>
    </message>
    <message>
        <source>末批数据</source>
        <translation>Last sample</translation>
    </message>
    <message>
        <source>删除当前记录</source>
        <translation>Delete this sample</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>机箱特性设置(&amp;W)...</source>
        <translation>Bo&amp;x settings...</translation>
    </message>
    <message>
        <source>电桥及试件参数(&amp;B)...</source>
        <translation>&amp;Bridge and specimen...</translation>
    </message>
    <message>
        <source>测点特性设置(&amp;C)...</source>
        <translation>&amp;Channel settings...</translation>
    </message>
    <message>
        <source>应变花设置(&amp;M)...</source>
        <translation>Rosette&amp;s...</translation>
    </message>
    <message>
        <source>显示应变</source>
        <translation>Show strain</translation>
    </message>
</context>
<context>
    <name>zt::MessageLog</name>
    <message>
        <source>消息</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>机箱</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>清除(&amp;L)</source>
        <translation>C&amp;lear</translation>
    </message>
</context>
<context>
    <name>zt::PointText</name>
    <message>
        <source>未平衡</source>
        <translation>Unbalanced</translation>
    </message>
    <message>
        <source>溢  出</source>
        <translation>Overflow</translation>
    </message>
</context>
<context>
    <name>zt::PortDialog</name>
    <message>
        <source>通讯设置窗口</source>
        <translation>Port settings</translation>
    </message>
    <message>
        <source>端口设置</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>自定义端口：</source>
        <translation>Other port:</translation>
    </message>
    <message>
        <source>设备：</source>
        <translation>Device:</translation>
    </message>
    <message>
        <source>波特率设置</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>查找机箱(&amp;O)</source>
        <translation>Find b&amp;oxes</translation>
    </message>
    <message>
        <source>取消(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>端口号必须是1到32767之间的整数，请重新输入。</source>
        <translation>The port number must be a whole number from 1 to 32767; please enter it again.</translation>
    </message>
    <message>
        <source>您设置的通讯端口不存在或该端口正被其它程序使用，请重新选择。</source>
        <translation>The port does not exist or another program uses it; please choose another.</translation>
    </message>
    <message>
        <source>本机串口：</source>
        <translation>Serial ports here:</translation>
    </message>
    <message>
        <source>（未找到串口设备）</source>
        <translation>(no serial device found)</translation>
    </message>
    <message>
        <source>选择设备…</source>
        <translation>Choose a device…</translation>
    </message>
</context>
<context>
    <name>zt::Rosette</name>
    <message>
        <source>两片直角</source>
        <translation>2-gauge rectangular</translation>
    </message>
    <message>
        <source>三片直角</source>
        <translation>3-gauge rectangular</translation>
    </message>
    <message>
        <source>等 角 形</source>
        <translation>Delta</translation>
    </message>
    <message>
        <source>伞    形</source>
        <translation>Umbrella</translation>
    </message>
    <message>
        <source>扇    形</source>
        <translation>Fan</translation>
    </message>
</context>
<context>
    <name>zt::SamplingPanel</name>
    <message>
        <source>采样方式</source>
        <translation>Sampling</translation>
    </message>
    <message>
        <source>单次采样</source>
        <translation>Single sample</translation>
    </message>
    <message>
        <source>定时采样</source>
        <translation>Timed sampling</translation>
    </message>
    <message>
        <source>不存盘</source>
        <translation>Don&apos;t save</translation>
    </message>
    <message>
        <source>按下时采样数据不自动存盘</source>
        <translation>While pressed, samples are not saved</translation>
    </message>
    <message>
        <source>定时采样参数</source>
        <translation>Timed sampling</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <source>分</source>
        <translation>min</translation>
    </message>
    <message>
        <source>时</source>
        <translation>h</translation>
    </message>
    <message>
        <source>开始采样日期</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>开始采样时间</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>输入信息</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>测试状态</source>
        <translation>Test state</translation>
    </message>
    <message>
        <source>执行采样操作(&amp;S)</source>
        <translation>&amp;Sample</translation>
    </message>
    <message>
        <source>停止采样操作(&amp;T)</source>
        <translation>S&amp;top sampling</translation>
    </message>
    <message>
        <source>采样间隔</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>采样次数</source>
        <translation>Samples</translation>
    </message>
    <message>
        <source>平均次数</source>
        <translation>Averaged</translation>
    </message>
</context>
<context>
    <name>zt::SplashWindow</name>
    <message>
        <source>ZT4610静态应变测量系统</source>
        <translation>ZT4610 Static Strain Measurement System</translation>
    </message>
    <message>
        <source>十六台采集箱 · 每台十个测点 · RS-232</source>
        <translation>Sixteen boxes · ten points each · RS-232</translation>
    </message>
</context>
<context>
    <name>zt::TestFile</name>
    <message>
        <source>文件中的样本数与程序记录的不符，文件已被改动</source>
        <translation>the sample count in the file is not the one the program counted; the file was changed</translation>
    </message>
</context>
<context>
    <name>zt::WaitBox</name>
    <message>
        <source>请稍候</source>
        <translation>Please wait</translation>
    </message>
</context>
<context>
    <name>zt::YbhForm</name>
    <message>
        <source>应变花设置</source>
        <translation>Rosettes</translation>
    </message>
    <message>
        <source>第</source>
        <translation>Rosette group </translation>
    </message>
    <message>
        <source>组应变花设置错误!</source>
        <translation>: wrong setting!</translation>
    </message>
    <message>
        <source>两片直角</source>
        <translation>2-gauge rectangular</translation>
    </message>
    <message>
        <source>三片直角</source>
        <translation>3-gauge rectangular</translation>
    </message>
    <message>
        <source>等    角</source>
        <translation>Delta</translation>
    </message>
    <message>
        <source>伞    形</source>
        <translation>Umbrella</translation>
    </message>
    <message>
        <source>扇    形</source>
        <translation>Fan</translation>
    </message>
    <message>
        <source>机箱号</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>包含的测点</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>组号</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>应变花类型</source>
        <translation>Rosette type</translation>
    </message>
    <message>
        <source>测点1</source>
        <translation>Point 1</translation>
    </message>
    <message>
        <source>测点2</source>
        <translation>Point 2</translation>
    </message>
    <message>
        <source>测点3</source>
        <translation>Point 3</translation>
    </message>
    <message>
        <source>测点4</source>
        <translation>Point 4</translation>
    </message>
    <message>
        <source>未 定 义</source>
        <translation>Undefined</translation>
    </message>
    <message>
        <source>确定[&amp;O]</source>
        <translation>OK[&amp;O]</translation>
    </message>
    <message>
        <source>应用[&amp;A]</source>
        <translation>Apply[&amp;A]</translation>
    </message>
    <message>
        <source>取消[&amp;C]</source>
        <translation>Cancel[&amp;C]</translation>
    </message>
    <message>
        <source>组应变花测点</source>
        <translation>, rosette point </translation>
    </message>
    <message>
        <source>输入非法，合理设置为1至</source>
        <translation> is invalid; allowed are 1 to </translation>
    </message>
    <message>
        <source>之间的测点号!</source>
        <translation>!</translation>
    </message>
</context>
</TS>
