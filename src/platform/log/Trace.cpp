/*
 * Builds one JSON object per event as text and sends it to the file, to memory or to both;
 * KeepOnly filters just the memory copy, while an open file gets every event.
 */
#include "platform/log/Trace.h"

#include <algorithm>
#include <cmath>

namespace rl {

Trace::Trace(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {}

Trace::~Trace() {
    if (file_) std::fclose(file_);
}

void Trace::Emit(std::string_view event, const Fields& fields) {
    const bool keep = keep_ && (keepOnly_.empty() || std::find(keepOnly_.begin(), keepOnly_.end(), event) != keepOnly_.end());
    // Leaves before any JSON is built, so an event nobody records costs little.
    if (!file_ && !keep) return;
    char head[96];
    double t = std::round(time_ * 10000.0) / 10000.0;
    std::snprintf(head, sizeof head, "{\"frame\":%lld,\"t\":%.4f,\"event\":", frame_, t);
    buf_ = head;
    buf_ += nlohmann::json(std::string(event)).dump();
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            buf_ += ',';
            buf_ += nlohmann::json(it.key()).dump();
            buf_ += ':';
            // Invalid UTF-8 in a value is replaced; the default handler would throw.
            buf_ += it.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    buf_ += "}\n";
    if (file_) std::fwrite(buf_.data(), 1, buf_.size(), file_);
    if (keep) lines_ += buf_;
}

}  // namespace rl
