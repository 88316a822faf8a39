# The client library of PostgreSQL: the session's state and socket, and its notices.
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
target_link_libraries(orvella_data PUBLIC PkgConfig::LIBPQ)
