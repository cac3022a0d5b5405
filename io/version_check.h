#pragma once
// Contact with the maker's web server: a downloader that fetches one address, and
// the reading of the versions file (newest version, download address, news per
// language) and the fingerprint of the welcome page. Downloaded text is data: it is
// never run, and only the parts the program expects are shown, as plain text.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkReply;

// Fetches one address and signals when the answer has arrived (or failed). The body
// is capped (a longer answer is dropped whole) and a transfer that stalls ends after
// the time-out; a failed request leaves downloadedData() empty and failed() true.
class FileDownloader : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxBytes = 1024 * 1024;
    static constexpr int kTimeoutMs = 10000;

    explicit FileDownloader(const QUrl& url, QObject* parent = nullptr, qint64 maxBytes = kMaxBytes,
                            int timeoutMs = kTimeoutMs);
    ~FileDownloader() override;
    QByteArray downloadedData() const { return m_data; }
    bool failed() const { return m_bFailed; }
    bool finished() const { return m_bFinished; }
    QUrl url() const { return m_url; }

signals:
    void downloaded();

private slots:
    void fileDownloaded(QNetworkReply* reply);

private:
    // Appends what the reply holds, up to one byte beyond the cap.
    void readAtMost(QNetworkReply* reply);

    QNetworkAccessManager m_manager;
    QByteArray m_data;
    QUrl m_url;
    qint64 m_maxBytes;
    bool m_bFailed = false;
    bool m_bFinished = false;
    bool m_bTooLong = false;
};

namespace WebCheck {

// This program's version as one number: major * 100,000,000 + minor * 100,000 + build.
constexpr qint64 kOwnVersion = 302102375;
inline qint64 versionNumber(qint64 major, qint64 minor, qint64 build)
{
    return major * 100000000 + minor * 100000 + build;
}

// The server address of this installation: "ServerAddress" of "webserver.ini" in the
// per-user folder, else of "settings/webserver.ini" in the program folder; only
// http and https addresses count. Empty: no contact at all.
QUrl serverAddress(const QString& userFolder, const QString& programFolder);
// server + "kelvanis/int/versions.ini" and + "kelvanis/int/welcome_tavrin_<locale>.html".
QUrl versionsUrl(const QUrl& server);
QUrl welcomeUrl(const QUrl& server, const QString& locale);

struct SVersionInfo {
    int major = 0, minor = 0, build = 0;
    QString downloadUrl; // only an http or https address; else empty
    QString news;        // the news of the locale, plain text
    qint64 number() const { return versionNumber(major, minor, build); }
};
// Reads the stored versions file with the key prefix ("<name> <edition>").
SVersionInfo readVersionsFile(const QString& iniPath, const QString& prefix, const QString& locale);
// Stores the downloaded text plus a line end (through a temporary file).
bool storeVersionsFile(const QString& iniPath, const QString& text);
// The update message (HTML) for an offered version; empty when it is not newer.
// newVersion and clickText are the translated sentences.
QString updateMessage(const QString& prefix, const SVersionInfo& info, const QString& newVersion,
                      const QString& clickText);
// 32 lowercase hexadecimal digits: the MD5 of the text's UTF-8 bytes.
QString welcomeHash(const QString& text);
// Homepage or update page: the template with every placeholder (case ignored)
// replaced by the address.
QString pageUrl(QString urlTemplate, const QString& placeholder, const QString& address);

} // namespace WebCheck
