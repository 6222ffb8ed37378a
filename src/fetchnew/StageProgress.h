#pragma once

#include "fetchnew/FetchnewContext.h"

#include <array>

namespace zentrova {

// The stage display: which stages are done (green) and where the marker
// "=>" stands, the stage after the last one done.
class StageProgress {
public:
    static constexpr int kStages = int(FetchStage::LancementComposant) + 1;

    void reset()
    {
        done_.fill(false);
        marker_ = FetchStage::LectureParametres;
    }
    void done(FetchStage stage)
    {
        done_[size_t(stage)] = true;
        marker_ = stage == FetchStage::LancementComposant ? stage : FetchStage(int(stage) + 1);
    }
    bool isDone(FetchStage stage) const { return done_[size_t(stage)]; }
    FetchStage marker() const { return marker_; }

private:
    std::array<bool, kStages> done_{};
    FetchStage marker_ = FetchStage::LectureParametres;
};

} // namespace zentrova
