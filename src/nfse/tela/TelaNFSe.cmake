# The NFS-e screen: its window-free model (tela/, part of the core above) and the window on it (forms/).
# The plan's instalments are asked through the receivables' instalment dialog.
target_link_libraries(pellurix_nfse PUBLIC pellurix_finance_receivables)
pellurix_tests(nfse_tela_tests ${CMAKE_CURRENT_SOURCE_DIR}/tela pellurix_nfse)
pellurix_forms(pellurix_nfse_janelas ${CMAKE_CURRENT_SOURCE_DIR} pellurix_nfse pellurix_shared_janelas
  pellurix_nfe_emission_janelas)
find_package(Qt6 REQUIRED COMPONENTS Test)
# The window tests open the screen through the main menu's command table.
pellurix_tests_janelas(nfse_janelas_tests ${CMAKE_CURRENT_SOURCE_DIR} PASTAS forms LIBS pellurix_nfse_janelas
  pellurix_shell_janelas Qt6::Test)
if(TARGET nfse_tela_tests)
  # The send from the screen runs against the municipality double and its certificates.
  target_sources(nfse_tela_tests PRIVATE ${CMAKE_SOURCE_DIR}/src/dfe/core/tests/CertificadosTeste.cpp)
  target_link_libraries(nfse_tela_tests PRIVATE pellurix_testsupport_nfse)
endif()
