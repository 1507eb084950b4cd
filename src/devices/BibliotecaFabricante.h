#pragma once

#include <QString>
#include <memory>
#include <optional>

// The maker's library of a fiscal-printer type, loaded by the file name the workstation's settings give
// (the user's local INI, section "Imp_Fiscal", key "Imp_Fiscal-Biblioteca_" + the type; empty by
// default). The functions are found by name when an operation needs them. A library or function that is
// missing is told to the user, naming it and the printer type; nothing stands in for it.
namespace pellurix {

namespace plataforma {
class BibliotecaDinamica;
}

#if defined(_WIN32)
#define PELLURIX_ECF_CHAMADA __stdcall
#else
#define PELLURIX_ECF_CHAMADA
#endif

// "Imp_Fiscal-Biblioteca_1" for type 1.
QString Chave_Biblioteca_Impressora_Fiscal(int tipo);
// The library's file name in the settings; empty when none is set.
QString Biblioteca_Impressora_Fiscal(int tipo);

class BibliotecaFabricante {
public:
    // `nomePadrao` names the library in the messages while no file is set ("BEMAFI32.DLL").
    BibliotecaFabricante(int tipo, QString nomePadrao);
    ~BibliotecaFabricante();
    BibliotecaFabricante(const BibliotecaFabricante&) = delete;
    BibliotecaFabricante& operator=(const BibliotecaFabricante&) = delete;

    // Loads the library the settings name; once loaded it stays for the run. False, after telling the
    // user, when none is set or it cannot be loaded.
    bool carregar();
    bool carregada() const;
    // The function of that name of the loaded library; nullptr, after telling the user, when it lacks it.
    template <class Funcao> Funcao* funcao(const char* nome) { return reinterpret_cast<Funcao*>(endereco(nome)); }
    // Calls the function of that name with the arguments as given (texts as char*, numbers as int, outputs
    // as pointers) and answers its code; nothing when the library lacks it (already told).
    template <class... Argumentos> std::optional<int> chamar(const char* nome, Argumentos... argumentos)
    {
        using Funcao = int PELLURIX_ECF_CHAMADA(Argumentos...);
        Funcao* f = funcao<Funcao>(nome);
        if (!f)
            return std::nullopt;
        return f(argumentos...);
    }

private:
    void* endereco(const char* nome);
    int m_tipo;
    QString m_nomePadrao;
    std::unique_ptr<plataforma::BibliotecaDinamica> m_biblioteca;
};

} // namespace pellurix
