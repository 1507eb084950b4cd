#pragma once

// The functions of the DllG2 library that the type-15 driver calls. The printer speaks a named-command
// protocol: the parameter list is cleared, named parameters are added with a type code, a command is run
// by name, and named registers are read. Texts go as NUL-terminated Windows-1252 strings; the handle and
// the type codes are 32-bit integers.
namespace pellurix::dllg2 {

inline constexpr const char* IniciaDriver = "DLLG2_IniciaDriver"; // (port) -> handle, negative on failure
inline constexpr const char* ConfiguraDriver = "DLLG2_ConfiguraDriver"; // (handle, speed)
inline constexpr const char* DefineTimeout = "DLLG2_DefineTimeout"; // (handle, seconds)
inline constexpr const char* SetaArquivoLog = "DLLG2_SetaArquivoLog"; // (file)
inline constexpr const char* EncerraDriver = "DLLG2_EncerraDriver"; // (handle)
inline constexpr const char* LimpaParams = "DLLG2_LimpaParams"; // (handle)
inline constexpr const char* AdicionaParam = "DLLG2_AdicionaParam"; // (handle, name, value, type)
inline constexpr const char* ExecutaComando = "DLLG2_ExecutaComando"; // (handle, command) -> > 0 done
inline constexpr const char* LeRegistrador = "DLLG2_LeRegistrador"; // (handle, register, variable, 0)
// (handle, 1, command, 0, buffer, its length) -> > 0 when the buffer holds the value
inline constexpr const char* Retorno = "DLLG2_Retorno";
inline constexpr const char* ObtemCodErro = "DLLG2_ObtemCodErro"; // (0) -> error of the last command

// Type codes of the parameters.
inline constexpr int TipoLogico = 0; // "true" / "false"
inline constexpr int TipoData = 2;
inline constexpr int TipoInteiroCurto = 4;
inline constexpr int TipoInteiro = 5;
inline constexpr int TipoDecimal = 6;
inline constexpr int TipoTexto = 7;

} // namespace pellurix::dllg2
