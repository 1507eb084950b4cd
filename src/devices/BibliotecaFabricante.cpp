/*
 * Finds the functions of a printer maker's library by name, loading the library at the first
 * request. A call enters through chamar or funcao in the header, reaches endereco, and from there
 * carregar, which reads the file name from the local INI. The loaded library is held in
 * m_biblioteca until the object is destroyed. Each failure is told to the user where it is found,
 * so callers need only test for an empty result.
 */
#include "devices/BibliotecaFabricante.h"

#include "platform/BibliotecaDinamica.h"
#include "platform/Caminhos.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/IniLocal.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QFileInfo>

namespace pellurix {

namespace {
const QString kTitulo = QStringLiteral("BIBLIOTECA DA IMPRESSORA FISCAL");
}

QString Chave_Biblioteca_Impressora_Fiscal(int tipo)
{
    return QStringLiteral("Imp_Fiscal-Biblioteca_") + QString::number(tipo);
}

QString Biblioteca_Impressora_Fiscal(int tipo)
{
    std::unique_ptr<ArquivoIni> ini;
    if (!Abre_Ini_Local(ini))
        return {};
    // Trimmed, so a value of blanks counts as not configured.
    return ini->valor(QStringLiteral("Imp_Fiscal"), Chave_Biblioteca_Impressora_Fiscal(tipo), QString()).trimmed();
}

BibliotecaFabricante::BibliotecaFabricante(int tipo, QString nomePadrao)
    : m_tipo(tipo)
    , m_nomePadrao(std::move(nomePadrao))
{
}

// Defined here because the header only declares BibliotecaDinamica, and unique_ptr needs the
// complete type to delete it.
BibliotecaFabricante::~BibliotecaFabricante()
{
    // The maker's library keeps its port open while loaded; unloading it lets the port go.
    if (m_biblioteca)
        m_biblioteca->fechar();
}

bool BibliotecaFabricante::carregada() const
{
    return m_biblioteca && m_biblioteca->aberta();
}

bool BibliotecaFabricante::carregar()
{
    // Once loaded, the settings are not read again, so a changed file name has no effect on this
    // object. After a failure nothing is kept, and the next call reads the INI and tries afresh.
    if (carregada())
        return true;
    const QString arquivo = Biblioteca_Impressora_Fiscal(m_tipo);
    if (arquivo.isEmpty()) {
        ExibeMsg(QStringLiteral("A biblioteca do fabricante (%1) da impressora fiscal tipo %2 não está configurada "
                                "nesta estação.|Informe o arquivo em \"%3\" da seção Imp_Fiscal das configurações "
                                "locais.||Nada foi enviado à impressora.")
                     .arg(m_nomePadrao)
                     .arg(m_tipo)
                     .arg(Chave_Biblioteca_Impressora_Fiscal(m_tipo)),
            kTitulo, MsgErro);
        return false;
    }
    // Exactly the file named (a bare name lies in the program's folder): no search for other names.
    const QString local = plataforma::caminhoLocal(arquivo);
    auto biblioteca = std::make_unique<plataforma::BibliotecaDinamica>();
    // Kept apart from the load so that the message can tell a missing file from one that exists
    // but will not load; erro() is read just in the second case.
    const bool existe = QFileInfo::exists(local);
    if (!existe || !biblioteca->abrir(local)) {
        ExibeMsg(QStringLiteral("Não foi possível carregar a biblioteca \"%1\" da impressora fiscal tipo %2.|%3||"
                                "Nada foi enviado à impressora.")
                     .arg(arquivo)
                     .arg(m_tipo)
                     .arg(existe ? biblioteca->erro() : QStringLiteral("O arquivo não existe.")),
            kTitulo, MsgErro);
        return false;
    }
    // The member is set only after a successful open, so a failed attempt leaves no half-open
    // library behind.
    m_biblioteca = std::move(biblioteca);
    return true;
}

// Callers need not call carregar first. The header casts this address to a signature deduced from
// the arguments, so their types must match the maker's function exactly: passing a long long where
// it expects an int still compiles but breaks the call.
void* BibliotecaFabricante::endereco(const char* nome)
{
    if (!carregar())
        return nullptr;
    if (void* f = m_biblioteca->simbolo(nome))
        return f;
    ExibeMsg(QStringLiteral("A função %1 não foi encontrada na biblioteca \"%2\" da impressora fiscal tipo %3.||"
                            "Nada foi enviado à impressora.")
                 .arg(QString::fromLatin1(nome), m_biblioteca->arquivo())
                 .arg(m_tipo),
        kTitulo, MsgErro);
    return nullptr;
}

} // namespace pellurix
