# The NFS-e screen: its window-free model (tela/, part of the core above) and the window on it (forms/).
# The plan's instalments are asked through the receivables' instalment dialog; "Recup. OS" reads the service order.
target_link_libraries(pellurix_nfse PUBLIC pellurix_finance_receivables pellurix_services)
# The DANFS-e is drawn by the printing windows (the screen's e-mail attaches its PDF).
pellurix_forms(pellurix_nfse_janelas ${CMAKE_CURRENT_SOURCE_DIR} pellurix_nfse pellurix_shared_janelas
  pellurix_nfe_emission_janelas pellurix_dfe_printing_janelas)
find_package(Qt6 REQUIRED COMPONENTS Test)
# The mailed DANFS-e is drawn in the tests too: fonts need the offscreen application of the window tests.
pellurix_tests_janelas(nfse_tela_tests ${CMAKE_CURRENT_SOURCE_DIR}/tela LIBS pellurix_nfse pellurix_dfe_printing_janelas)
# The window tests open the screen through the main menu's command table.
pellurix_tests_janelas(nfse_janelas_tests ${CMAKE_CURRENT_SOURCE_DIR} PASTAS forms LIBS pellurix_nfse_janelas
  pellurix_shell_janelas Qt6::Test)
if(TARGET nfse_tela_tests)
  # The send from the screen runs against the municipality double and its certificates.
  target_sources(nfse_tela_tests PRIVATE ${CMAKE_SOURCE_DIR}/src/dfe/core/tests/CertificadosTeste.cpp
    ${CMAKE_SOURCE_DIR}/src/dfe/core/tests/EsquemasTeste.cpp)
  # The NF manager's "Excluir NF" on a pending document.
  target_link_libraries(nfse_tela_tests PRIVATE pellurix_testsupport_nfse pellurix_nfe_emission)
endif()
