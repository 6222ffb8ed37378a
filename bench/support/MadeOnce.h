#pragma once

#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace zentrova::bench {

// What the benchmarks of one program work on, made the first time one of
// them asks for it. make fills the new object and gives the error, empty on
// success; a failure is printed once and skips every benchmark that asks.
template <typename T> class MadeOnce {
public:
    explicit MadeOnce(QString (*make)(T&)) : make_(make) {}

    T* get(benchmark::State& state)
    {
        if (!made_ && failure_.isEmpty()) {
            made_ = std::make_unique<T>();
            failure_ = make_(*made_);
            if (!failure_.isEmpty())
                std::fprintf(stderr, "setting up: %s\n", qPrintable(failure_));
        }
        if (!failure_.isEmpty()) {
            state.SkipWithError(failure_.toLocal8Bit().constData());
            return nullptr;
        }
        return made_.get();
    }

    // Its data module and connection must go before the application object.
    void reset() { made_.reset(); }

private:
    QString (*make_)(T&);
    std::unique_ptr<T> made_;
    QString failure_;
};

} // namespace zentrova::bench
