#include "io/version_check.h"

#include "io/safe_save.h"

#include "engine/core/mp_outside_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QTextStream>

FileDownloader::FileDownloader(const QUrl& url, QObject* parent, qint64 maxBytes, int timeoutMs)
    : QObject(parent), m_url(url), m_maxBytes(maxBytes)
{
    connect(&m_manager, &QNetworkAccessManager::finished, this, &FileDownloader::fileDownloaded);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Nothing to fetch: answered at once, from the event loop, as a failure.
        m_bFailed = true;
        QMetaObject::invokeMethod(
            this, [this] {
                m_bFinished = true;
                emit downloaded();
            },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    // A redirect to another scheme (file:, ftp:) is never followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_manager.get(request);
    // The network layer keeps what has arrived in the reply's buffer until it is
    // read; without a bound that buffer grows with whatever the server sends while
    // the event loop is busy. Bounded at the cap, the transfer waits for the reader
    // instead, and the reader takes no more than one byte beyond the cap.
    reply->setReadBufferSize(m_maxBytes + 1);
    const auto tooLong = [this, reply] {
        m_bTooLong = true;
        m_data = QByteArray(); // the memory itself goes, not only the content
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply, tooLong] {
        // A body announced beyond the cap is not waited for.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!m_bTooLong && length.isValid() && length.toLongLong() > m_maxBytes)
            tooLong();
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, tooLong] {
        if (m_bTooLong)
            return;
        readAtMost(reply);
        if (m_data.size() > m_maxBytes)
            tooLong();
    });
}

void FileDownloader::readAtMost(QNetworkReply* reply)
{
    const qint64 room = m_maxBytes + 1 - m_data.size();
    if (room > 0)
        m_data += reply->read(room);
}

FileDownloader::~FileDownloader() = default;

void FileDownloader::fileDownloaded(QNetworkReply* reply)
{
    if (!m_bTooLong)
        readAtMost(reply);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_bFailed = m_bTooLong || reply->error() != QNetworkReply::NoError || (status != 0 && status != 200) ||
                m_data.size() > m_maxBytes;
    if (m_bFailed)
        m_data = QByteArray();
    reply->deleteLater();
    m_bFinished = true;
    emit downloaded();
}

namespace WebCheck {

namespace {

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

QUrl serverAddress(const QString& userFolder, const QString& programFolder)
{
    for (const QString& file : {userFolder + QStringLiteral("webserver.ini"),
                                programFolder + QStringLiteral("/settings/webserver.ini")}) {
        if (!MP_SettingsFileReadable(file))
            continue;
        const QString text = QSettings(file, QSettings::IniFormat).value(QStringLiteral("ServerAddress")).toString();
        if (text.trimmed().isEmpty())
            continue;
        QUrl url(text.trimmed());
        if (!isWebAddress(url))
            return QUrl();
        if (!url.path().endsWith(QLatin1Char('/')))
            url.setPath(url.path() + QLatin1Char('/'));
        return url;
    }
    return QUrl();
}

QUrl versionsUrl(const QUrl& server)
{
    return server.isEmpty() ? QUrl() : server.resolved(QUrl(QStringLiteral("kelvanis/int/versions.ini")));
}

QUrl welcomeUrl(const QUrl& server, const QString& locale)
{
    if (server.isEmpty())
        return QUrl();
    // The locale names a file; anything but letters and "_" would leave the folder.
    QString clean;
    for (QChar c : locale)
        if (c.isLetterOrNumber() || c == QLatin1Char('_'))
            clean += c;
    return server.resolved(QUrl(QStringLiteral("kelvanis/int/welcome_tavrin_") + clean + QStringLiteral(".html")));
}

SVersionInfo readVersionsFile(const QString& iniPath, const QString& prefix, const QString& locale)
{
    SVersionInfo info;
    // The file holds what a server sent: no larger than a download may be, and a
    // regular file (a pipe in its place would block the settings reader).
    const SOutsideFile checked = MP_CheckSettingsFile(iniPath);
    if (!checked.ok() || checked.size > FileDownloader::kMaxBytes)
        return info;
    QSettings s(iniPath, QSettings::IniFormat);
    auto number = [&](const char* suffix) {
        const QString key = prefix + QLatin1String(suffix);
        bool ok = false;
        const int v = s.contains(key) ? s.value(key).toString().trimmed().toInt(&ok) : 0;
        return ok ? v : 0;
    };
    info.major = number("_major");
    info.minor = number("_minor");
    info.build = number("_build");
    const QString url = s.value(prefix + QStringLiteral("_win_url")).toString().trimmed();
    if (isWebAddress(QUrl(url, QUrl::StrictMode)))
        info.downloadUrl = url;
    QString newsKey = QStringLiteral("_en_GB");
    if (locale == QLatin1String("de_DE"))
        newsKey = QStringLiteral("_de_DE");
    else if (locale == QLatin1String("fr_FR"))
        newsKey = QStringLiteral("_fr_FR");
    const QVariant news = s.value(prefix + newsKey);
    // A value with commas reads as a list.
    info.news = news.typeId() == QMetaType::QStringList ? news.toStringList().join(QStringLiteral(", ")) : news.toString();
    return info;
}

bool storeVersionsFile(const QString& iniPath, const QString& text)
{
    return replaceFileSafely(iniPath, [&](const QString& temporary) {
        QFile f(temporary);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        QTextStream out(&f);
        out << text << "\n";
        out.flush();
        return out.status() == QTextStream::Ok;
    });
}

QString updateMessage(const QString& prefix, const SVersionInfo& info, const QString& newVersion,
                      const QString& clickText)
{
    if (info.number() <= kOwnVersion)
        return QString();
    const QString url = info.downloadUrl.toHtmlEscaped();
    const QString font = QStringLiteral("<font size=\"5\" color=\"%1\">");
    return QStringLiteral("<center>") + QStringLiteral("<p>") + font.arg(QStringLiteral("#001f00")) +
           QStringLiteral("<b>") + newVersion + QStringLiteral("</b>") + QStringLiteral("<br/>") +
           prefix.toHtmlEscaped() + QString::asprintf(" V%d.%02d.%05d", info.major, info.minor, info.build) +
           QStringLiteral("<br/><br/>") + clickText + QStringLiteral("</font><br/>") +
           font.arg(QStringLiteral("#1f0000")) + QStringLiteral("<a href=\"") + url + QStringLiteral("\">") + url +
           QStringLiteral("</a></font><br/>") + QStringLiteral("</p>") + QStringLiteral("</center>");
}

QString welcomeHash(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString pageUrl(QString urlTemplate, const QString& placeholder, const QString& address)
{
    return urlTemplate.replace(placeholder, address, Qt::CaseInsensitive);
}

} // namespace WebCheck
