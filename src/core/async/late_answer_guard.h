#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

// The one check a coroutine makes after each co_await when its answer can come late: the owner is
// still there and, for a guard made with the owner's generation counter, no later request has
// started since. Made on the coroutine's frame before the first co_await:
//
//     const LateAnswerGuard guard(this, m_generation);
//     const QJsonObject answer = co_await api.detail(id, token);
//     if (!guard)
//         co_return; // the page is gone or a newer load runs
class LateAnswerGuard {
public:
    explicit LateAnswerGuard(QObject *owner) : m_owner(owner) {}

    // generation: a counter of the owner, compared with its value now; read only while the owner
    // lives.
    template <typename Counter>
    LateAnswerGuard(QObject *owner, const Counter &generation)
        : m_owner(owner), m_unchanged([&generation, expected = generation] { return generation == expected; })
    {
    }

    bool isCurrent() const { return m_owner && (!m_unchanged || m_unchanged()); }
    explicit operator bool() const { return isCurrent(); }

private:
    QPointer<QObject> m_owner;
    std::function<bool()> m_unchanged;
};
