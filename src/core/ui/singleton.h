// Base of the process-wide singletons: the one object is reached through Instance() and
// created on first use; the first creation is safe against a race between threads (the
// loser of the race is finalised and released again). The object lives until the end of
// the program, when FinalizeInstance runs before it is released.
//
//   class TApplicationContext : public TSingletonBase<TApplicationContext> {
//       friend class TSingletonBase<TApplicationContext>;
//       TApplicationContext() = default;
//       void InitializeInstance() override;
//   };
#pragma once

#include <atomic>

template <typename T>
class TSingletonBase {
public:
    TSingletonBase(const TSingletonBase&) = delete;
    TSingletonBase& operator=(const TSingletonBase&) = delete;

    static T& Instance()
    {
        T* current = FSlot.load(std::memory_order_acquire);
        if (!current) {
            T* fresh = new T();
            fresh->InitializeInstance();
            if (FSlot.compare_exchange_strong(current, fresh, std::memory_order_acq_rel)) {
                static TReleaser releaser;
                current = fresh;
            } else {
                fresh->FinalizeInstance();
                delete fresh;
            }
        }
        return *current;
    }
    // Whether Instance() has been used, without creating the object.
    static bool Exists() { return FSlot.load(std::memory_order_acquire) != nullptr; }

protected:
    TSingletonBase() = default;
    virtual ~TSingletonBase() = default;
    // Runs once right after the object is made, and right before it is released.
    virtual void InitializeInstance() {}
    virtual void FinalizeInstance() {}

private:
    struct TReleaser {
        ~TReleaser()
        {
            if (T* instance = FSlot.exchange(nullptr)) {
                instance->FinalizeInstance();
                delete instance;
            }
        }
    };
    static inline std::atomic<T*> FSlot{nullptr};
};
