# SPDX-License-Identifier: MIT
# Writes a site's service worker from its template: the cache's name carries a digest of the files
# it keeps, so every build that changes one of them replaces the cache of the build before.
#
# cmake -DSITE_DIR=<dir> -DFILES=<name;name...> -DTEMPLATE=<service-worker.js.in> -P <this file>
# writes SITE_DIR/service-worker.js; FILES are the names in SITE_DIR to keep for offline.
foreach(variable SITE_DIR FILES TEMPLATE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "write_service_worker: ${variable} is not set")
  endif()
endforeach()

set(SITE_CACHE_PREFIX vintello-)
set(digests)
set(quoted)
foreach(name IN LISTS FILES)
  if(NOT EXISTS "${SITE_DIR}/${name}")
    message(FATAL_ERROR "write_service_worker: ${SITE_DIR}/${name} does not exist")
  endif()
  file(SHA256 "${SITE_DIR}/${name}" digest)
  string(APPEND digests "${name} ${digest}\n")
  list(APPEND quoted "\"${name}\"")
endforeach()
file(SHA256 "${TEMPLATE}" template_digest)
string(SHA256 digest "${digests}${template_digest}")
string(SUBSTRING "${digest}" 0 16 digest)
set(SITE_CACHE_NAME ${SITE_CACHE_PREFIX}${digest})
list(JOIN quoted ", " SITE_CACHED_FILES)
set(SITE_CACHED_FILES "[${SITE_CACHED_FILES}]")
configure_file("${TEMPLATE}" "${SITE_DIR}/service-worker.js" @ONLY)
