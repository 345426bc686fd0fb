#include "features/product/presentation/legal_load.h"

#include "core/async/late_answer_guard.h"

#include <optional>

QCoro::Task<bool> LegalLoad::run(QObject *owner, std::function<QCoro::Task<QJsonObject>()> call)
{
    ++m_generation;
    const LateAnswerGuard guard(owner, m_generation);
    m_running = true;
    std::optional<QJsonObject> answer;
    try {
        answer = co_await call();
    } catch (...) {
    }
    // This object lives inside its owner: nothing of it may be touched once the owner is gone.
    if (!guard)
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
