#pragma once

#include "api_client_testing.h"
#include "fake_service.h"
#include "manual_clock.h"
#include "qml_harness.h"

#include "features/auth/application/access_token_provider.h"
#include "features/ratings/data/rating_api.h"
#include "features/ratings/presentation/rating_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

// What the rating pages' tests share: a token provider that QML can hold, the rating client over
// the fake service, and leaderboard pages made to order.
namespace RatingTesting {

class TokenObject final : public QObject, public AccessTokenProvider {
public:
    QCoro::Task<QString> validAccessToken() override
    {
        ++calls;
        if (fail)
            throw std::runtime_error("no token");
        co_return QStringLiteral("tok");
    }
    int calls = 0;
    bool fail = false;
};

struct Base {
    ManualClock clock;
    FakeService service;
    AppConfig config = ApiClientTesting::configFor(service);
    TokenObject token;
    RatingClient client{std::make_shared<RatingApi>(config)};

    Base() { clock.install(); }

    template <typename State>
    void attach(State &state)
    {
        state.setController(&token);
        state.setRatingClient(&client);
    }
    // The properties a rating page is built with.
    QVariantMap pageProperties()
    {
        return {{"controller", QVariant::fromValue<QObject *>(&token)},
                {"ratingClient", QVariant::fromValue(&client)}};
    }
};

// Loads a rating page of the module on the backdrop colour, as the shell shows it.
inline QQuickItem *loadPage(QmlHarness &harness, const QString &file, const QVariantMap &properties)
{
    harness.window().setColor(QColor(0xFF020817));
    return harness.loadModuleFile(QStringLiteral("features/ratings/presentation/") + file, properties);
}

// Scrolls a list to its end, so that its footer can be clicked.
inline void scrollToEnd(QmlHarness &harness, const QString &list)
{
    if (QQuickItem *view = harness.findInScene(list))
        QMetaObject::invokeMethod(view, "positionViewAtEnd");
    harness.settle();
}

inline QByteArray json(const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }
inline QByteArray json(const QJsonArray &array) { return QJsonDocument(array).toJson(QJsonDocument::Compact); }

// Rows "a<first>" .. "a<first+count-1>", placed by their number.
inline QJsonArray rows(int first, int count)
{
    QJsonArray out;
    for (int i = first; i < first + count; ++i)
        out.append(QJsonObject{{"accountId", QStringLiteral("a%1").arg(i)},
                               {"place", i},
                               {"displayName", QStringLiteral("Игрок %1").arg(i)},
                               {"total", 5000 - i}});
    return out;
}

inline QJsonObject page(const QJsonArray &items, std::optional<int> nextOffset, const QJsonObject &me = {})
{
    QJsonObject out{{"items", items}};
    if (!me.isEmpty())
        out.insert("me", me);
    if (nextOffset)
        out.insert("nextOffset", *nextOffset);
    return out;
}

inline QString queryValue(const RecordedRequest &request, const QString &key)
{
    return QUrlQuery(request.query).queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace RatingTesting
