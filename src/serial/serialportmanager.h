#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class PortListReader;
class QTimer;
class SerialPortEnumerator;

// The connection to the load-cell scale: port list, one open port, the window
// of the newest received bytes and its text, and text or hex sends. It knows
// nothing of the scale's protocol (that is WeighProtocol.js).
//
// The port list is read on a worker thread (PortListReader) and applied here,
// on the owning thread: it is empty until the first read, started by the
// constructor, has come back (portListReady), and refreshPorts() asks for a
// read whose list arrives later through portListChanged.
class SerialPortManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList portList READ portList NOTIFY portListChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY connectionChanged)
    Q_PROPERTY(QString receivedData READ receivedData NOTIFY receivedDataChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    // False until the first port list has been read.
    Q_PROPERTY(bool portListReady READ portListReady NOTIFY portListReadyChanged)

public:
    static constexpr qsizetype ReceiveWindowBytes = 4096;
    static constexpr int PortListRefreshMs = 2000;

    explicit SerialPortManager(QObject *parent = nullptr);
    SerialPortManager(std::unique_ptr<SerialPortEnumerator> enumerator, QObject *parent = nullptr);
    ~SerialPortManager() override;

    QStringList portList() const { return m_portList; }
    bool isConnected() const;
    QString receivedData() const { return m_receivedData; }
    QString statusMessage() const { return m_statusMessage; }
    bool portListReady() const { return m_portListReady; }

signals:
    void portListChanged();
    void connectionChanged();
    void receivedDataChanged();
    void receivedDataChunk(const QString &chunk);
    void statusMessageChanged();
    void debugLog(const QString &line);
    void portListReadyChanged();

private slots:
    void onReadyRead();
    void onErrorOccurred(QSerialPort::SerialPortError error);

public:
    Q_INVOKABLE void refreshPorts();
    Q_INVOKABLE bool connectSerialPort(const QString &portName, int baudRate, int dataBits,
                                       int parity, int stopBits, int flowControl);
    Q_INVOKABLE void disconnectSerialPort();
    Q_INVOKABLE void sendData(const QString &data, bool hexMode);
    Q_INVOKABLE void clearReceivedData();

private:
    void setStatusMessage(const QString &message);
    void log(const QString &line);
    void rebuildReceivedData();
    void applyPortList(const QStringList &names);

    QSerialPort *m_port;
    PortListReader *m_portListReader;
    QStringList m_portList;
    bool m_portListReady = false;
    QByteArray m_rxBuffer;
    QString m_receivedData;
    QString m_statusMessage;
    bool m_hexDisplay = false;
    QTimer *m_refreshTimer;
};
