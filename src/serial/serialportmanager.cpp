/*
 * Owns one serial port and the port list shown to the UI. A PortListReader reads the list off the
 * GUI thread, both on request and from a refresh timer, and applyPortList publishes it. Connecting
 * reconfigures and reopens the port, and sending parses text or hex and writes the bytes. Incoming
 * bytes go into a bounded receive window, which is rendered as text or hex according to the mode
 * of the last send. Status messages and log lines are emitted as signals.
 */
#include "serial/serialportmanager.h"

#include "serial/portlistreader.h"
#include "serial/serialbytetext.h"
#include "serial/serialportenumerator.h"

#include <QDebug>
#include <QTimer>

SerialPortManager::SerialPortManager(QObject *parent)
    : SerialPortManager(SerialPortEnumerator::create(), parent)
{
}

// A null enumerator is replaced by the system one, so the reader always has something to scan.
SerialPortManager::SerialPortManager(std::unique_ptr<SerialPortEnumerator> enumerator, QObject *parent)
    : QObject(parent)
    , m_port(new QSerialPort(this))
    , m_portListReader(new PortListReader(
              enumerator ? std::move(enumerator) : std::make_unique<SystemSerialPortEnumerator>(), this))
    , m_refreshTimer(new QTimer(this))
{
    connect(m_portListReader, &PortListReader::listRead, this, &SerialPortManager::applyPortList);
    connect(m_refreshTimer, &QTimer::timeout, m_portListReader, &PortListReader::poll);
    // The timer only polls, and a poll is skipped while a read runs; the request below starts the
    // first read at once instead of after one interval.
    m_refreshTimer->start(PortListRefreshMs);
    connect(m_port, &QSerialPort::readyRead, this, &SerialPortManager::onReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, &SerialPortManager::onErrorOccurred);
    m_portListReader->request();
}

SerialPortManager::~SerialPortManager() = default;

bool SerialPortManager::isConnected() const
{
    return m_port->isOpen();
}

void SerialPortManager::refreshPorts()
{
    m_portListReader->request();
}

void SerialPortManager::applyPortList(const QStringList &names)
{
    // The ready signal fires once, on the first list. If that list is empty it equals the initial
    // one, and portListChanged does not fire.
    const bool first = !m_portListReady;
    m_portListReady = true;
    if (names != m_portList) {
        m_portList = names;
        emit portListChanged();
    }
    if (first)
        emit portListReadyChanged();
}

bool SerialPortManager::connectSerialPort(const QString &portName, int baudRate, int dataBits,
                                          int parity, int stopBits, int flowControl)
{
    const bool wasOpen = m_port->isOpen();
    if (wasOpen)
        m_port->close();

    // The values are the serial library's own enumerations, applied unchecked.
    m_port->setPortName(portName);
    m_port->setBaudRate(baudRate, QSerialPort::AllDirections);
    m_port->setDataBits(static_cast<QSerialPort::DataBits>(dataBits));
    m_port->setParity(static_cast<QSerialPort::Parity>(parity));
    m_port->setStopBits(static_cast<QSerialPort::StopBits>(stopBits));
    m_port->setFlowControl(static_cast<QSerialPort::FlowControl>(flowControl));

    if (m_port->open(QIODevice::ReadWrite)) {
        setStatusMessage(QStringLiteral("已连接到 %1").arg(portName));
        emit connectionChanged();
        return true;
    }
    setStatusMessage(QStringLiteral("连接失败: %1").arg(m_port->errorString()));
    // On failure, connectionChanged is emitted only when a port that was open was closed above; a
    // failed first attempt changes no state.
    if (wasOpen)
        emit connectionChanged();
    return false;
}

void SerialPortManager::disconnectSerialPort()
{
    if (!m_port->isOpen())
        return;
    m_port->close();
    setStatusMessage(QStringLiteral("串口已断开"));
    emit connectionChanged();
}

void SerialPortManager::sendData(const QString &data, bool hexMode)
{
    if (!m_port->isOpen()) {
        setStatusMessage(QStringLiteral("串口未连接"));
        return;
    }
    // The mode is recorded before the input is checked, so even a rejected hex send changes how
    // later received bytes are logged and rendered.
    m_hexDisplay = hexMode;

    QByteArray bytes;
    if (hexMode) {
        switch (SerialByteText::parseHexInput(data, &bytes)) {
        case SerialByteText::HexInputError::OddLength:
            setStatusMessage(QStringLiteral("十六进制数据长度必须为偶数"));
            return;
        case SerialByteText::HexInputError::BadDigit:
            setStatusMessage(QStringLiteral("十六进制数据格式错误"));
            return;
        case SerialByteText::HexInputError::None:
            break;
        }
        log(QStringLiteral("[SerialPort TX] HEX %1").arg(SerialByteText::hexDump(bytes)));
    } else {
        bytes = data.toUtf8();
        log(QStringLiteral("[SerialPort TX] TEXT %1").arg(SerialByteText::escapeLineBreaks(data)));
    }

    const qint64 written = m_port->write(bytes);
    setStatusMessage(written < 0 ? QStringLiteral("发送失败")
                                 : QStringLiteral("已发送 %1 字节").arg(written));
}

void SerialPortManager::clearReceivedData()
{
    m_rxBuffer.clear();
    m_receivedData.clear();
    emit receivedDataChanged();
}

void SerialPortManager::onReadyRead()
{
    const QByteArray bytes = m_port->readAll();
    if (bytes.isEmpty())
        return;
    m_rxBuffer.append(bytes);
    // Keeps only the newest ReceiveWindowBytes bytes: a buffer that ends 4 bytes over the window
    // loses its 4 oldest bytes.
    if (m_rxBuffer.size() > ReceiveWindowBytes)
        m_rxBuffer.remove(0, m_rxBuffer.size() - ReceiveWindowBytes);

    // Whatever the mode, the chunk signal carries text rendered from the new bytes only; the full
    // view is rebuilt from the whole window below.
    const QString chunk = SerialByteText::renderDisplayText(bytes);
    emit receivedDataChunk(chunk);
    if (m_hexDisplay)
        log(QStringLiteral("[SerialPort RX] HEX %1").arg(SerialByteText::hexDump(bytes)));
    else
        log(QStringLiteral("[SerialPort RX] TEXT %1").arg(SerialByteText::escapeLineBreaks(chunk)));
    rebuildReceivedData();
    emit receivedDataChanged();
}

void SerialPortManager::onErrorOccurred(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError)
        return;
    setStatusMessage(QStringLiteral("串口错误: %1").arg(m_port->errorString()));
    // Any reported error closes an open port, so isConnected turns false along with the
    // connectionChanged signal.
    if (m_port->isOpen()) {
        m_port->close();
        emit connectionChanged();
    }
}

void SerialPortManager::setStatusMessage(const QString &message)
{
    m_statusMessage = message;
    emit statusMessageChanged();
}

void SerialPortManager::log(const QString &line)
{
    qDebug().noquote() << line;
    emit debugLog(line);
}

void SerialPortManager::rebuildReceivedData()
{
    // Renders the whole window again each time, so a change of mode shows in the full view when
    // the next bytes arrive.
    m_receivedData = m_hexDisplay ? SerialByteText::hexDump(m_rxBuffer)
                                  : SerialByteText::renderDisplayText(m_rxBuffer);
}
