#pragma once
// A run of many small transactions, each all or nothing, without a wait for the disk at each
// commit: within the scope a commit returns once it is written, not once it is on the disk, so
// that a crash of the machine may lose the last of them (whole, never torn). The first durable
// commit after the scope makes every earlier one durable too, so a run ends with one: its last
// transaction commits after the scope has closed. Outside a transaction only; within one it does
// nothing, as the outer transaction's commit decides.

namespace db {

class Connection;

class DeferredDurability {
public:
    explicit DeferredDurability(Connection& conn);
    ~DeferredDurability();
    DeferredDurability(const DeferredDurability&) = delete;
    DeferredDurability& operator=(const DeferredDurability&) = delete;

private:
    Connection& conn_;
    bool deferred_ = false;
};

}  // namespace db
