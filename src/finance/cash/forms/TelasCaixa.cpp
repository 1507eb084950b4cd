/*
 * Hands the main menu a set of form names with the function that opens each screen, and wires the
 * callbacks that let cash screens reach one another. The openers share one path: check the
 * connection, look for a form of that type already open and bring it back, and build a new one
 * otherwise. New screens have no parent and delete themselves on close, so nothing here owns them.
 * registrarTelasCaixa has to run before the menu can open a screen by name.
 */
#include "finance/cash/forms/TelasCaixa.h"

#include "finance/cash/OrigemRemotaCaixaWeb.h"
#include "finance/cash/forms/TF_Ab_Caixa.h"
#include "finance/cash/forms/TF_Ad_Cartoes.h"
#include "finance/cash/forms/TF_LotesDeCartoes.h"
#include "finance/cash/forms/TF_ValesFuncionarios.h"
#include "finance/cash/forms/TF_Caixa.h"
#include "finance/cash/forms/TF_CheqDev.h"
#include "finance/cash/forms/TF_CheqPre.h"
#include "finance/cash/forms/TF_ChequesParaEmitir.h"
#include "finance/cash/forms/TF_Cons_Ab_Caixa.h"
#include "finance/cash/forms/TF_Cons_Turnos.h"
#include "finance/cash/forms/TF_CopiaDeCheques.h"
#include "finance/cash/forms/TF_GerenciadorCaixa.h"
#include "finance/cash/forms/TF_MovBanc.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/DadosCad.h"
#include "shared/forms/Formularios.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/remoto/Remoto.h"

#include <QPointer>

namespace pellurix {

void Abre_Tela_Caixa()
{
    Verifica_Reconexao();
    // The QPointer turns null when the screen deletes itself on close, so the next call goes on to
    // the search and then to a new screen; a plain pointer kept in a static would dangle.
    static QPointer<TF_Caixa> tela;
    if (!tela)
        tela = detalhe::formularioAberto<TF_Caixa>();
    if (tela) {
        tela->MaximizarJanela();
        return;
    }
    tela = new TF_Caixa();
    tela->setAttribute(Qt::WA_DeleteOnClose);
    tela->showMaximized();
}

namespace {

// A register opened once, non-modal; the open one is brought back.
template <typename Tela> void abreUmaVez()
{
    // Runs before the search, so an already open screen is also brought back only after the
    // connection check.
    Verifica_Reconexao();
    if (Tela* aberta = detalhe::formularioAberto<Tela>()) {
        aberta->show();
        aberta->raise();
        aberta->activateWindow();
        return;
    }
    auto* tela = new Tela();
    tela->setAttribute(Qt::WA_DeleteOnClose);
    tela->show();
}

} // namespace

std::optional<caixa::PedidoRemotoEscolhido> Escolhe_Venda_Remota()
{
    // The answer's fields are keyed by this prefix plus the column name, so the names requested
    // and the names read below have to be built the same way.
    const QString prefixo = QStringLiteral("TabVen_BasicCons");
    const RespostaConsulta resposta = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_VenOrca"),
        { { QStringLiteral("Remoto"), true }, { QStringLiteral("SomenteLeitura"), true },
            { QStringLiteral("AbertaDoCaixa"), true } },
        { prefixo + QStringLiteral("TIPO_DOC"), prefixo + QStringLiteral("NR_PED_ORC_OS"),
            prefixo + QStringLiteral("CHAVE_TABELA") } });
    if (resposta.resultado == ResultadoCancelar)
        return std::nullopt;
    // A missing or non-numeric key converts to 0, so the test below turns it into "no choice", the
    // same result as a cancelled consultation.
    const int chave = resposta.campos.value(prefixo + QStringLiteral("CHAVE_TABELA")).toInt();
    if (chave <= 0)
        return std::nullopt;
    return caixa::PedidoRemotoEscolhido { chave,
        resposta.campos.value(prefixo + QStringLiteral("NR_PED_ORC_OS")).toString() };
}

void Abre_Gerenciador_Caixa(const std::function<void(caixa::AcaoCaixa)>& menu)
{
    Verifica_Reconexao();
    // With the manager already open, the call ends here: the `menu` received is dropped, and the
    // remote source and the menu action set at the first opening stay in force.
    if (TF_GerenciadorCaixa* aberta = detalhe::formularioAberto<TF_GerenciadorCaixa>()) {
        aberta->show();
        aberta->raise();
        aberta->activateWindow();
        return;
    }
    // Ctrl+5 reads the orders sent to the till only where the installation is remote.
    caixa::definirOrigemRemotaCaixa(
        remoto::Instalacao_Remota() ? caixa::Origem_Remota_Caixa_Web(Escolhe_Venda_Remota) : nullptr);
    auto* tela = new TF_GerenciadorCaixa();
    // Set before show(), so the menu action is in place by the time the user can press a key or a
    // button.
    tela->acaoDoMenu = menu;
    tela->setAttribute(Qt::WA_DeleteOnClose);
    tela->show();
}

// `registrar` is used only during this call. The openers are plain functions and the callbacks
// capture nothing, so they remain valid after the caller's objects are gone.
void registrarTelasCaixa(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrar(QStringLiteral("TF_Caixa"), Abre_Tela_Caixa);
    registrar(QStringLiteral("TF_MovBanc"), abreUmaVez<TF_MovBanc>);
    registrar(QStringLiteral("TF_ChequesParaEmitir"), abreUmaVez<TF_ChequesParaEmitir>);
    registrar(QStringLiteral("TF_CheqPre"), abreUmaVez<TF_CheqPre>);
    registrar(QStringLiteral("TF_CheqDev"), abreUmaVez<TF_CheqDev>);
    registrar(QStringLiteral("TF_ValesFuncionarios"), abreUmaVez<TF_ValesFuncionarios>);
    registrar(QStringLiteral("TF_Ad_Cartoes"), abreUmaVez<TF_Ad_Cartoes>);
    registrar(QStringLiteral("TF_LotesDeCartoes"), abreUmaVez<TF_LotesDeCartoes>);
    registrarConsultaAdministradoras();
    registrarRegistroChequePreCaixa();
    registrarConsultaChequesParaEmitir();
    registrarConsultaCopiaCheques();
    // "Emitir C&hq" of the bank movements: the cheque copy register, once the cheques are registered and while
    // the register of cheques to print is closed.
    TF_MovBanc::definirAberturaCopias([] {
        // Checked at each use, not at registration, since the register of cheques may be opened or
        // closed at any time in between.
        if (detalhe::formularioAberto<TF_ChequesParaEmitir>()) {
            ExibeMsg(QStringLiteral("Para ter acesso a este formulário é preciso fechar|o cadastro de lançamento de "
                                    "cheques.||Menu \"Emitir Cheque\"."),
                QStringLiteral("ERRO EMITIR CHEQUE"), MsgErro);
            return;
        }
        abreUmaVez<TF_CopiaDeCheques>();
    });
    registrarFormularioConsulta(
        QStringLiteral("TF_Cons_Ab_Caixa"), [] { return std::make_unique<TF_Cons_Ab_Caixa>(); });
    registrarFormularioConsulta(QStringLiteral("TF_Cons_Turnos"), [] { return std::make_unique<TF_Cons_Turnos>(); });
    // A register day deleted on the register-day screen leaves the cash screen that showed it.
    TF_Ab_Caixa::definirAvisoExclusao([](const QDate& data) {
        // The cash screen is looked up when the deletion happens; with none open there is nothing
        // to update and the notice is ignored.
        if (TF_Caixa* tela = detalhe::formularioAberto<TF_Caixa>())
            tela->diaExcluido(data);
    });
}

} // namespace pellurix
