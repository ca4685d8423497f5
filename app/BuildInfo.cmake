# Runs at every build (cmake -P): asks git which commit the sources are at and
# writes it into OUT. configure_file() leaves OUT alone when nothing changed,
# so an unchanged tree recompiles and relinks nothing.
#   -DSOURCE_DIR= -DIN= -DOUT= [-DGIT=] [-DCOMMIT=]
set(commit "${COMMIT}")
if(commit STREQUAL "" AND GIT)
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    set(commit "")
  else()
    # --no-optional-locks: a build running beside a commit must not take the
    # index lock the commit needs.
    execute_process(COMMAND "${GIT}" --no-optional-locks -C "${SOURCE_DIR}"
                            status --porcelain --untracked-files=no
                    OUTPUT_VARIABLE changes RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND NOT changes STREQUAL "")
      string(APPEND commit "-dirty")
    endif()
  endif()
endif()
if(commit STREQUAL "")
  set(commit "unknown")
endif()
configure_file("${IN}" "${OUT}" @ONLY)
