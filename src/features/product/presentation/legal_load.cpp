#include "features/product/presentation/legal_load.h"

#include <QPointer>

#include <optional>

QCoro::Task<bool> LegalLoad::run(QObject *owner, std::function<QCoro::Task<QJsonObject>()> call)
{
    QPointer<QObject> alive(owner);
    const quint64 generation = ++m_generation;
    m_running = true;
    std::optional<QJsonObject> answer;
    try {
        answer = co_await call();
    } catch (...) {
    }
    // This object lives inside its owner: nothing of it may be touched once the owner is gone.
    if (!alive || generation != m_generation)
        co_return false;
    m_running = false;
    if (answer)
        show(*answer);
    else
        m_failed = true;
    co_return true;
}

void LegalLoad::show(const QJsonObject &value)
{
    ++m_generation;
    m_running = false;
    m_value = value;
    m_hasValue = true;
    m_failed = false;
}
