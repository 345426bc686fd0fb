#pragma once

class QNetworkAccessManager;

namespace NetworkAccess {
// The one process-wide manager behind every HTTP client: no cookie jar, same-origin redirects only.
QNetworkAccessManager &manager();
}
