#ifndef OXERRTESTSANITIZERS_H
#define OXERRTESTSANITIZERS_H

// Set where AddressSanitizer or ThreadSanitizer instruments the build: their
// shadow memory, reservations and quarantine of freed blocks inflate what a
// process takes, so bounds on memory or address space say nothing there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define OXERR_TEST_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define OXERR_TEST_UNDER_SANITIZER 1
#endif
#endif

#endif
