#pragma once

#include "features/ratings/data/rating_api.h"

#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>

class AccessTokenProvider;

// The shell's RatingApi as QML passes it from page to page.
class RatingClient : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell around its RatingApi.")
public:
    explicit RatingClient(std::shared_ptr<RatingApi> api, QObject *parent = nullptr)
        : QObject(parent), m_api(std::move(api)) {}
    std::shared_ptr<RatingApi> api() const { return m_api; }

private:
    std::shared_ptr<RatingApi> m_api;
};

// What every rating page's state holds: the controller that hands out the access token and the
// rating client. The page sets both, then calls start().
class RatingPageState : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // The AuthController, or any QObject that is an AccessTokenProvider.
    Q_PROPERTY(QObject *controller READ controller WRITE setController NOTIFY sourcesChanged)
    Q_PROPERTY(RatingClient *ratingClient READ ratingClient WRITE setRatingClient NOTIFY sourcesChanged)
public:
    using QObject::QObject;

    QObject *controller() const { return m_controller; }
    void setController(QObject *controller);
    RatingClient *ratingClient() const { return m_client; }
    void setRatingClient(RatingClient *client);

Q_SIGNALS:
    void sourcesChanged();

protected:
    // Throws std::logic_error when the page was not given its controller.
    QCoro::Task<QString> token();
    // Kept alive by the caller's coroutine: the page may go while a request runs.
    std::shared_ptr<RatingApi> api() const;

private:
    QPointer<QObject> m_controller;
    QPointer<RatingClient> m_client;
};
