/*
 * Keeps preference values in a map that answers each read at once, and passes changes on to a
 * writer that commits them later. Set and the deletes change the map first, then queue the change
 * with the writer, or gather it in held_ while a Batch is open. The outermost Batch to end gives
 * held_ to the writer in one piece. Without a writer, in a memory-only store or after Close,
 * changes stop at the map.
 */
#include "engine/prefs/PrefStore.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/prefs/PrefFile.h"
#include "engine/prefs/PrefWriter.h"

namespace engine {

PrefStore::PrefStore() = default;

PrefStore::PrefStore(const std::string& filePath, Options options) : filePath_(filePath) {
    auto file = std::make_unique<PrefFile>(filePath, options.busyTimeout);
    // Rows go straight into values_ while no writer exists yet, so loading queues nothing back to
    // the file.
    const auto status = file->Open([this](std::string key, PrefValue value) {
        values_.insert_or_assign(std::move(key), std::move(value));
    });
    // One error for the outage: the writer logs again only when its reason changes.
    WriteRefusal refused = WriteRefusal::None;
    if (status == PrefFile::Status::Refused) {
        refused = file->lastRefusal();
        Log::Error("prefs: " + file->lastError() + "; keeping every value in memory and trying again");
    } else if (status == PrefFile::Status::ReadOnly) {
        refused = file->lastRefusal();
        Log::Error("prefs: " + file->lastError() + "; read " + std::to_string(values_.size()) +
                   " value(s) from it, keeping changes in memory and trying again");
    }
    // A reason other than None starts the writer as failing, so its first scheduled try waits for
    // retryInterval, not batchDelay.
    writer_ = std::make_unique<PrefWriter>(std::move(file), options, refused);
}

PrefStore::~PrefStore() {
    HandOver();  // a batch still open when the store goes keeps what it changed
}

const PrefValue* PrefStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int32_t PrefStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const PrefValue* v = Find(key);
    // Kinds are not converted: a key holding the float 2.0 gives defaultValue here.
    const auto* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const PrefValue* v = Find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const PrefValue* v = Find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

namespace {
// Same kind and the same bits (so NaN equals NaN and -0 differs from 0).
bool Same(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (const auto* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}
}  // namespace

void PrefStore::Set(std::string_view key, PrefValue value) {
    if (observer_) observer_(key, value);
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (Same(it->second, value)) return;  // settings screens store unchanged values often
        it->second = std::move(value);
    } else {
        // value has been moved from by now, so the code below reads the stored copy through it.
        it = values_.emplace(std::string(key), std::move(value)).first;
    }
    if (!writer_) return;
    if (batchDepth_ > 0)
        held_.changes.insert_or_assign(std::string(key), it->second);
    else
        writer_->Put(key, it->second);
}

void PrefStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (!writer_) return;
    if (batchDepth_ > 0)
        held_.changes.insert_or_assign(std::string(key), std::nullopt);
    else
        writer_->Erase(key);
}

void PrefStore::DeleteAll() {
    values_.clear();
    if (!writer_) return;
    if (batchDepth_ > 0) {
        // The clear covers whatever the batch changed earlier; later Sets land in held_ again and
        // are applied after the clear.
        held_.changes.clear();
        held_.clearAll = true;
    } else {
        writer_->EraseAll();
    }
}

PrefStore::Batch::Batch(PrefStore& store) : store_(store) {
    ++store_.batchDepth_;
}

PrefStore::Batch::~Batch() {
    store_.EndBatch();
}

void PrefStore::EndBatch() {
    // Close sets the depth to 0 even while a Batch lives; the zero test keeps that Batch's end
    // from taking it to -1.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    HandOver();
}

void PrefStore::HandOver() {
    if (writer_ && !held_.empty()) writer_->PutAll(std::move(held_));
    // A move leaves the clearAll flag set, so without this reset the next batch would wipe the
    // store again.
    held_ = PrefBatch{};
}

void PrefStore::Pump() {
    if (writer_) writer_->Pump();
}

bool PrefStore::Flush() {
    return writer_ ? writer_->Flush() : true;
}

PrefStore::WriteState PrefStore::writeState() const {
    return writer_ ? writer_->State() : WriteState{WriteRefusal::None, 0};
}

PrefStore::CloseResult PrefStore::Close(std::chrono::milliseconds budget) {
    CloseResult result;
    result.path = filePath_;
    if (!writer_) return result;
    HandOver();
    batchDepth_ = 0;
    result.kept = writer_->FlushWithin(budget);
    // Must be read before the writer goes. A lone DeleteAll still queued counts as 1 unsaved.
    const WriteState state = writer_->State();
    result.notKept = result.kept ? 0 : state.unsaved;
    result.refusal = result.kept ? WriteRefusal::None : state.refusal;
    writer_.reset();  // its last flush finds nothing new to try for long
    return result;
}

}  // namespace engine
