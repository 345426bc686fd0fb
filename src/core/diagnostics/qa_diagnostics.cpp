/*
 * Builds structured events as JSON and writes them to the log category while a process-wide flag
 * is set. configure() sets that flag from the environment, and event() tests it before it renders
 * anything. The remaining helpers reduce addresses and response bodies to the parts that go into
 * an event.
 */
#include "core/diagnostics/qa_diagnostics.h"

#include "core/config/app_config.h"
#include "core/format/ordered_json.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <array>

Q_LOGGING_CATEGORY(velmoraQa, "velmora.qa")

namespace {

bool g_enabled = false;

// Written in lower case because isSensitiveKey() lowers the key before it searches; an entry with
// a capital would never match.
constexpr std::array<const char *, 13> kMaskedWords{
    "password", "accesstoken", "refreshtoken", "authorization", "cookie", "secret", "email",
    "phone", "dateofbirth", "paymenttoken", "identitytoken", "authorizationcode", "nonce"};

QString hostText(const QUrl &url)
{
    // QUrl returns an IPv6 host without brackets. They are put back so that a port can follow:
    // "::1" with port 8080 becomes "[::1]:8080".
    const QString host = url.host(QUrl::FullyEncoded);
    return host.contains(u':') ? u'[' + host + u']' : host;
}

} // namespace

void QaDiagnostics::configure(const AppConfig &config)
{
    // Set before the event below, which event() would otherwise drop.
    g_enabled = config.environment() == AppEnvironment::development
        || config.environment() == AppEnvironment::staging;
    const QUrl &ws = config.webSocketUrl();
    QString wsOrigin = ws.scheme() + QStringLiteral("://") + hostText(ws);
    // QUrl reports -1 when the address names no port. A port that is written out is kept here,
    // even the scheme's usual one.
    if (ws.port() != -1)
        wsOrigin += u':' + QString::number(ws.port());
    event(QStringLiteral("app.configure"),
          {{QStringLiteral("environment"), appEnvironmentName(config.environment())},
           {QStringLiteral("apiOrigin"), origin(config.apiBaseUrl())},
           {QStringLiteral("webSocketOrigin"), wsOrigin}});
}

bool QaDiagnostics::isEnabled() { return g_enabled; }

void QaDiagnostics::setEnabledForTesting(bool enabled) { g_enabled = enabled; }

bool QaDiagnostics::isSensitiveKey(const QString &key)
{
    const QString lower = key.toLower();
    for (const char *word : kMaskedWords) {
        // A part of the key is enough: "userEmail" contains "email" and is masked.
        if (lower.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

QByteArray QaDiagnostics::render(const QString &name, const QaFields &fields)
{
    OrderedJsonObject object;
    object.insert(QStringLiteral("event"), name);
    // The key stays visible and its whole value is replaced, whatever JSON type it has.
    for (const auto &[key, value] : fields)
        object.insert(key, isSensitiveKey(key) ? QJsonValue(QStringLiteral("[REDACTED]")) : value);
    return object.toJson();
}

void QaDiagnostics::event(const QString &name, const QaFields &fields)
{
    if (!g_enabled)
        return;
    // Without noquote() the text would be wrapped in quotes and its own quotes escaped.
    qCInfo(velmoraQa).noquote() << QString::fromUtf8(render(name, fields));
}

std::optional<QString> QaDiagnostics::errorCode(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Malformed JSON and a body that is an array give no code, just as a missing or numeric "code"
    // does below.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue code = document.object().value(QStringLiteral("code"));
    if (!code.isString())
        return std::nullopt;
    return code.toString();
}

// The path alone, without query or fragment: "/a/b?x=1" gives "/a/b".
QString QaDiagnostics::route(const QUrl &url) { return url.path(QUrl::FullyEncoded); }

QString QaDiagnostics::origin(const QUrl &url)
{
    QString out = url.scheme() + QStringLiteral("://") + hostText(url);
    const int port = url.port();
    // For https, port 443 is left out and 8443 is kept.
    const bool defaultPort = (url.scheme() == QLatin1String("https") && port == 443)
        || (url.scheme() == QLatin1String("http") && port == 80);
    if (port != -1 && !defaultPort)
        out += u':' + QString::number(port);
    return out;
}
