/*
 * Reads a domain's user accounts page by page. ListDomainUsers binds the domain into a batch
 * query, and ReadUsersInBatches drives that query, resuming each batch at the index carried by the
 * last account read.
 */
#include "domainusers.h"

#include "systemmessages.h"

namespace {

constexpr uint32_t kBatch = 10;

} // namespace

long ListDomainUsers(const std::string& domain, std::vector<NetDisplayUser>& users)
{
    return ReadUsersInBatches(
        [&domain](uint32_t index, uint32_t count, std::vector<NetDisplayUser>& batch) {
            return NetQueryDisplayInformation(domain, 1, index, count, kMaxPreferredLength, batch);
        },
        users);
}

long ReadUsersInBatches(const UserBatchQuery& query, std::vector<NetDisplayUser>& users)
{
    uint32_t index = 0;
    long status = NetError::kSuccess;
    do {
        std::vector<NetDisplayUser> batch;
        status = query(index, kBatch, batch);
        // Any status other than success or kMoreData stops the loop, and the batches already
        // appended stay in `users`.
        if (status != NetError::kSuccess && status != NetError::kMoreData)
            return status;
        // An empty batch leaves the index unchanged, so a kMoreData with no rows asks for the same
        // index again.
        if (!batch.empty())
            index = batch.back().nextIndex;
        users.insert(users.end(), batch.begin(), batch.end());
    } while (status == NetError::kMoreData);
    return NetError::kSuccess;
}

std::string SystemErrorText(long error) { return FormatSystemMessage(error); }
