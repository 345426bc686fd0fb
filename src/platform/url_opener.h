#pragma once

#include <QUrl>

#include <QCoro/QCoroTask>

// The host's URL opener as App reaches it: hands a URL to the system's browser over the URL
// launcher channel. Which URLs may be opened is the caller's rule; tests answer the channel with
// a recorder.
namespace UrlOpener {

// Completes once the browser was asked to open the URL; throws ChannelFailure or
// ChannelNotImplementedError when the host could not.
QCoro::Task<void> open(QUrl url);

} // namespace UrlOpener
