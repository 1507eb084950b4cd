/*
 * Decides whether a password and a branch may log on, and carries out the change of a password.
 * The password alone identifies the user, so both paths begin by looking up its owner and a new
 * one must belong to nobody else. Confirma_Logon makes its checks before it touches the shared
 * session, then sets user, branch and local settings, and puts them back if the branch turns out
 * to have no configuration. The remaining functions supply the lists of branches and databases to
 * choose from.
 */
#include "shell/logon/Logon.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/ini/IniLocal.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/seguranca/Senhas.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shell/acessos/TabelaAcessos.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
const QString kTituloLogon = QStringLiteral("EFETUAR LOGON");

// Holds the configuration window's callback. As a static inside the function it is created at
// first use, so it can be set during start-up whatever the order of initialisation. It is empty
// until definirJanelaConfiguracao fills it.
std::function<bool()>& janelaConfiguracao()
{
    static std::function<bool()> janela;
    return janela;
}

void recusaGerente()
{
    ExibeMsg(QStringLiteral("Acesso negado.||Acesso restrito apenas ao gerente de sistema !"),
        QStringLiteral("ACESSO NEGADO"), MsgErro);
}

// What a logon changes in the session, kept so that a logon refused at its last step leaves it as it was.
struct EstadoLogon {
    int usuario, autorizador, filial;
    QString nomeIni, caminhoIni;
    TConfigLocalMaq configLocal;

    // The values are listed in the order of the fields; the three codes are all int, so a swap
    // would compile and restore the wrong one.
    static EstadoLogon atual()
    {
        const Sessao& s = sessao();
        return { s.iCodigoUsuario, s.iCodigoAutorizador, s.iCodigoFilial, s.sNomeArquivoIniLocal, s.sCaminhoIniLocal,
            s.ConfigLocalMaq };
    }
    // Covers what Confirma_Logon assigns or reloads before its last check. A session value added
    // to that stretch needs a field here too, or a refused logon would leave it changed.
    void restaurar() const
    {
        Sessao& s = sessao();
        s.iCodigoUsuario = usuario;
        s.iCodigoAutorizador = autorizador;
        s.iCodigoFilial = filial;
        s.sNomeArquivoIniLocal = nomeIni;
        s.sCaminhoIniLocal = caminhoIni;
        s.ConfigLocalMaq = configLocal;
    }
};

// A branch without any configuration is configured at once by a user who may; others stay out.
bool configuracaoDaFilialPronta()
{
    if (Existe_Config_Filial())
        return true;
    ExibeMsg(QStringLiteral("Não existe configuração do sistema definida para filial escolhida.|É necessário definir "
                            "configuração do sistema no formulário que será aberto em seguida."),
        QStringLiteral("CONFIGURAR SISTEMA"), MsgAviso);
    if (!Verifica_Acesso(QStringLiteral("CFG_GERAL"), true))
        return false;
    // With no callback set the answer is false and the logon is refused; otherwise the window's
    // own result decides.
    return janelaConfiguracao() && janelaConfiguracao()();
}
} // namespace

// Lists the active branches whose code followed by name contains the filter. An empty filter gives
// "%%" and puts no limit on the text, and "12" finds code 112 as well as 12. Codes are padded to
// three digits for display, so 7 reads "007 - " and its name.
QList<FilialLogon> Filiais_Logon(const QString& filtro)
{
    QList<FilialLogon> filiais;
    QSqlQuery q = Executa_Select(QStringLiteral(" select CODIGO, NOME from FILIAIS where ATIVA = 'S' and "
                                                "CODIGO || NOME LIKE ? order by CODIGO "),
        { QStringLiteral("%") + filtro.toUpper() + QStringLiteral("%") });
    while (q.next()) {
        const int codigo = q.value(0).toInt();
        filiais << FilialLogon { codigo,
            QString::number(codigo).rightJustified(3, QLatin1Char('0')) + QStringLiteral(" - ")
                + q.value(1).toString() };
    }
    return filiais;
}

// A branch missing from the list, such as one filtered out, falls back to the first entry; -1
// means there is nothing to select.
int Indice_Filial_Logon(const QList<FilialLogon>& filiais, int filial)
{
    for (int i = 0; i < filiais.size(); ++i) {
        if (filiais[i].codigo == filial)
            return i;
    }
    return filiais.isEmpty() ? -1 : 0;
}

// Reads Database1 to Database9 and stops at the first empty one: with 1, 2 and 4 filled, only two
// items are returned. With none configured, the path in use becomes the single item, so the list
// is never empty. The index falls on the first item containing the path in use, or on 0.
QStringList Itens_Bancos_Dados(const QString& caminhoEmUso, int& selecionado)
{
    QStringList itens;
    for (int n = 1; n <= 9; ++n) {
        const QString chave = QStringLiteral("Database") + QString::number(n);
        const QString valor = Le_ConfigIB(chave).trimmed();
        if (valor.isEmpty())
            break;
        itens << chave + QLatin1Char('=') + valor;
    }
    selecionado = 0;
    if (itens.isEmpty()) {
        itens << QStringLiteral("Database=") + caminhoEmUso;
        return itens;
    }
    if (itens.size() > 1 && !caminhoEmUso.isEmpty()) {
        for (int i = 0; i < itens.size(); ++i) {
            if (itens[i].contains(caminhoEmUso)) {
                selecionado = i;
                break;
            }
        }
    }
    return itens;
}

// Ten characters are exactly a numbered key and its equals sign: "Database3=" gives "Database3".
// This holds because the numbering stops at 9; a two-digit key would need a longer cut.
QString Chave_Item_Banco(const QString& item)
{
    return item.left(10).remove(QLatin1Char('='));
}

// An empty text means that no path is known, either because there is no connection or because
// asking for it failed; the caller gets no exception derived from std::exception from that
// request.
QString Caminho_Banco_Em_Uso()
{
    TF_DadosCad* dados = F_DadosCad();
    if (!dados || !dados->conectado())
        return {};
    try {
        return banco().databaseName();
    } catch (const std::exception&) {
        return {};
    }
}

// The word may stand anywhere in the path and in either case, so a folder name counts too. The
// complete purge's copies, such as BD_ORIGINAL_MORTO.GDB, are recognised this way.
bool Banco_Arquivo_Morto(const QString& caminho)
{
    return caminho.toUpper().contains(QStringLiteral("MORTO"));
}

void definirJanelaConfiguracao(std::function<bool()> janela)
{
    janelaConfiguracao() = std::move(janela);
}

// Returns the user's code, or nothing when the logon is refused. The optional flag is set only
// when no user has the password, which lets the caller tell a typing error from a user who was
// found but refused.
std::optional<int> Confirma_Logon(const PedidoLogon& pedido, bool* senhaInvalida)
{
    if (senhaInvalida)
        *senhaInvalida = false;
    if (pedido.senha.trimmed().isEmpty()) {
        ExibeMsg(pedido.arquivoMorto ? QStringLiteral("A senha de um usuário principal deve ser informada.")
                                     : QStringLiteral("A senha do operador deve ser informada."),
            kTituloLogon, MsgErro);
        return std::nullopt;
    }
    if (pedido.filial <= 0) {
        ExibeMsg(QStringLiteral("Escolha a filial (Unidade de Estoque) do logon."), kTituloLogon, MsgErro);
        return std::nullopt;
    }
    const std::optional<int> encontrado = Localiza_Usuario_Por_Senha(pedido.senha);
    if (!encontrado) {
        ExibeMsg(QStringLiteral("Senha inválida."), kTituloLogon, MsgErro);
        if (senhaInvalida)
            *senhaInvalida = true;
        return std::nullopt;
    }
    const int usuario = *encontrado;
    if (Usuario_Desativado(usuario))
        return std::nullopt;
    const bool principal = Verifica_Usuario_Principal(usuario);
    // An archive database is opened by a principal user of that database only.
    if (pedido.arquivoMorto && !principal) {
        recusaGerente();
        return std::nullopt;
    }
    const QString direito = Codigo_Acesso_Logon_Filial(pedido.filial);
    // A principal user enters any branch without the branch's right; anyone else needs a non-empty
    // entry for it.
    if (!principal && Le_Acesso_Usuario(QString::number(usuario), direito).isEmpty()) {
        // The password alone names the user: the refusal tells nothing of whose password was typed.
        ExibeMsg(QStringLiteral("Acesso negado.|Esta senha não tem acesso para :|") + Descricao_Acesso(direito),
            kTituloLogon, MsgErro);
        return std::nullopt;
    }
    if (Senha_A_Trocar(usuario, pedido.senha)) {
        ExibeMsg(
            QStringLiteral("Esta senha foi gerada pelo sistema e deve ser trocada antes do primeiro acesso.|Clique "
                           "em \"Alt. Senha\" e informe uma nova senha."),
            kTituloLogon, MsgAviso);
        return std::nullopt;
    }
    // This request borrows a principal user's authority and must end before the session is
    // replaced below.
    if (pedido.somentePrincipal) {
        if (!principal) {
            recusaGerente();
            return std::nullopt;
        }
        // The principal user authorises; the logged user and branch stay.
        sessao().iCodigoAutorizador = usuario;
        return usuario;
    }

    // Must be taken before the first assignment, or there would be nothing to go back to.
    const EstadoLogon anterior = EstadoLogon::atual();
    Sessao& s = sessao();
    // The configuration check takes no arguments, so the session has to name the new user and
    // branch before it runs. Clearing the authoriser keeps an authorisation given to the previous
    // user out of this logon.
    s.iCodigoUsuario = usuario;
    s.iCodigoAutorizador = 0;
    s.iCodigoFilial = pedido.filial;
    Define_Ini_Local(usuario);
    Carrega_Config_Local();
    if (!configuracaoDaFilialPronta()) {
        anterior.restaurar();
        return std::nullopt;
    }
    // Remembered only now, so a refused logon doesn't change the branch recorded as the last one
    // used.
    Grava_Ultima_Filial_Logada(pedido.filial);
    Inicializa_Variaveis_Globais();
    return usuario;
}

// The result tells the caller how it ended and, for a mistake in typing, which field should get
// the focus. The user is whoever owns the current password, not the one logged on.
ResultadoMudancaSenha Confirma_Mudanca_Senha(const QString& atual, const QString& nova, const QString& confirmar)
{
    if (nova.isEmpty() || confirmar.isEmpty()) {
        ExibeMsg(QStringLiteral("O campo \"Nova senha\" e \"Confirmar nova senha\" |devem ser preenchidos."),
            QStringLiteral("ERRO NA SENHA"), MsgErro);
        return ResultadoMudancaSenha::FocoNova;
    }
    const std::optional<int> usuario = Localiza_Usuario_Por_Senha(atual);
    if (!usuario) {
        ExibeMsg(QStringLiteral("Senha atual incorreta. Tente novamente outra senha"),
            QStringLiteral("ERRO SENHA ATUAL"), MsgErro);
        return ResultadoMudancaSenha::FocoAtual;
    }
    // Passwords are compared in normalised form, so two spellings that normalise alike count as
    // the same one.
    if (Normaliza_Senha(nova) != Normaliza_Senha(confirmar)) {
        ExibeMsg(QStringLiteral("Nova Senha nao bate com a confirmação"), QStringLiteral("ERRO NOVA SENHA"), MsgErro);
        return ResultadoMudancaSenha::FocoConfirmar;
    }
    // A password somebody else gave or knows is changed for one of the user's own: typing it again, or the code,
    // would keep it.
    if (Normaliza_Senha(nova) == Normaliza_Senha(atual)
        || Normaliza_Senha(nova).trimmed() == QString::number(*usuario)) {
        ExibeMsg(QStringLiteral("A nova senha deve ser diferente da senha atual e do seu código de usuário."),
            QStringLiteral("ERRO NOVA SENHA"), MsgErro);
        return ResultadoMudancaSenha::FocoNova;
    }
    try {
        // Two users with one password could not be told apart at logon. A silent abort during the
        // check counts as a refusal, with no further box.
        if (!Verifica_Senha_Unica(nova, *usuario))
            return ResultadoMudancaSenha::Recusada;
    } catch (const AbortoSilencioso&) {
        return ResultadoMudancaSenha::Recusada;
    }
    // The question comes before the unit of work is opened, so no transaction of this change waits
    // on the user's answer.
    if (ExibeMsg(QStringLiteral("Deseja gravar a nova senha?"), QStringLiteral("SENHA"), MsgPergunta) != RespSim)
        return ResultadoMudancaSenha::Mantida;
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("TF_MudarSenha"));
        Grava_Senha_Usuario(*usuario, nova, unidade);
        // Reached only when the write raised nothing; after an exception the commit is skipped and
        // the caller is told that the password was not saved.
        unidade.commit();
    } catch (const AbortoSilencioso&) {
        return ResultadoMudancaSenha::NaoGravada;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"),
            QStringLiteral("ERRO GRAVAR NOVA SENHA"), MsgErro);
        return ResultadoMudancaSenha::NaoGravada;
    }
    return ResultadoMudancaSenha::Gravada;
}

} // namespace pellurix
