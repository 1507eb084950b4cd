/*
 * Decides what keys and buttons of the cash manager do, and carries out the printer operations
 * that are chosen by name. Acoes_Da_Tecla turns a key into actions, while the button table holds
 * the rights that Pode_Executar_Botao checks. Executa_Funcao_ECF asks for further rights of its
 * own and reaches the screen through the functions in AcoesTelaCaixa. Prepara_Dispositivos_Caixa
 * sets up the serial reader and the session's ECF branch.
 */
#include "finance/cash/TeclasGerenciadorCaixa.h"

#include "devices/ImpressoraFiscal.h"
#include "shared/core/Sessao.h"
#include "shared/documentos/LeitorSerial.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/IniLocal.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/produtos/LeituraCodigoBarras.h"
#include "shared/seguranca/Acesso.h"

namespace pellurix::caixa {

namespace {

// The keypad's flag is no key held: Ctrl+5 counts on both keyboards.
bool somenteCtrl(Qt::KeyboardModifiers modificadores)
{
    // Another modifier makes the comparison fail, so Ctrl+Shift+F11 is not taken as Ctrl+F11.
    return (modificadores & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// Asking opens the port, so this is more than a query; without a configured printer the port is
// not touched.
bool impressoraPronta()
{
    return Impressora_Fiscal_Configurada() && ECF_AbrePorta();
}

} // namespace

// An empty list means that the key has no action here.
QList<AcaoCaixa> Acoes_Da_Tecla(int tecla, Qt::KeyboardModifiers modificadores)
{
    // Comes before the switch, which ignores modifiers: Ctrl+F11 must not end as plain F11. Other
    // Ctrl keys go on to it, so Ctrl+F5 acts as F5.
    if (somenteCtrl(modificadores)) {
        if (tecla == Qt::Key_F11)
            return { AcaoCaixa::GerenciadorCaixa };
        if (tecla == Qt::Key_F1)
            return { AcaoCaixa::Configuracao };
        if (tecla == Qt::Key_5)
            return { AcaoCaixa::PedidoRemoto };
    }
    switch (tecla) {
    case Qt::Key_F3:
        return { AcaoCaixa::Gaveta };
    case Qt::Key_F4:
        return { AcaoCaixa::DataCaixa };
    case Qt::Key_F5:
        return { AcaoCaixa::PedidoLocal };
    case Qt::Key_F6:
        return { AcaoCaixa::CancelaCupom };
    case Qt::Key_F7:
        return { AcaoCaixa::Quitar };
    case Qt::Key_F9:
        return { AcaoCaixa::LeituraX };
    case Qt::Key_F11:
        return { AcaoCaixa::NFe };
    case Qt::Key_F12:
        return { AcaoCaixa::CupomFiscal };
    case Qt::Key_Escape:
        return { AcaoCaixa::Fechar };
    default:
        return {};
    }
}

// Built on the first call and kept unchanged, so references and pointers to its entries stay
// valid. The order of the rights counts, as the printer is checked after the first one.
const QList<BotaoCaixa>& Botoes_Gerenciador_Caixa()
{
    const auto b = [](const char* nome, const char* legenda, QStringList direitos, bool impressora = false,
                       bool habilitado = true) {
        return BotaoCaixa { QLatin1String(nome), QString::fromUtf8(legenda), std::move(direitos), impressora,
            habilitado };
    };
    const QString cf = QStringLiteral("CF_EMITIR");
    static const QList<BotaoCaixa> botoes {
        b("BT_NF_Interativa", "NFe F11", { QStringLiteral("NF_EMITIR") }),
        b("BT_Emitir_LeituraX", "Leitura X F9", { cf }),
        b("BT_Abrir_Gaveta", "Gaveta F3", { cf }, true),
        b("BT_Leitura_M_Fiscal", "Leitura M.F.", { cf }, true),
        b("BT_Calendario", "Calendário", {}, false, false),
        b("BT_Suprimento", "Suprimento", { cf }, true),
        b("BT_Sangria", "Sangria", { cf }, true),
        b("BT_ValeTroco", "Vale Troco", { cf }, true),
        b("BT_Operacoes_TEF", "TEF Adm", { cf }, true),
        b("BT_ChequesPreDatados", "Cheq Pré", { QStringLiteral("CPRE_NOVO"), QStringLiteral("CPRE_CONS") }),
        b("BT_Contas_Pagar", "Pagar", { QStringLiteral("DPP_NOVO"), QStringLiteral("DPP_CONS") }),
        b("BT_DuplicReceber", "Receber", { QStringLiteral("DPR_NOVO"), QStringLiteral("DPR_CONS") }),
        b("BT_Caixa", "Lcto Caixa", { QStringLiteral("LCX_NOVO"), QStringLiteral("LCX_CONS") }),
        b("BT_Fechamento_Abertura_Caixa", "Fecha/Abre", { QStringLiteral("LCX_NOVO") }),
        b("BT_Relat_Fechamento_CaixaGeral", "Cons Caixa", { QStringLiteral("LCX_NOVO"), QStringLiteral("RL_FC_CX") }),
        b("BT_TrocaBobina", "Troc Bobina", { cf }, true),
        b("BT_GiroVendas_Por_Cli_Doc", "Cx Ven Prod", { QStringLiteral("LCX_NOVO") }),
        b("BT_Relat_OS", "Cx Ven O.S.", { QStringLiteral("LCX_NOVO") }),
        b("BT_Calculadora", "Calculadora", {}, false, false),
        b("BT_EmissaoReducaoZ", "Redução Z", { cf }),
    };
    return botoes;
}

// Exact match, case included; null for an unknown name. The pointer leads into the static table
// and must not be deleted.
const BotaoCaixa* Botao_Gerenciador_Caixa(const QString& nome)
{
    for (const BotaoCaixa& b : Botoes_Gerenciador_Caixa())
        if (b.nome == nome)
            return &b;
    return nullptr;
}

// Every right listed has to be granted: BT_ChequesPreDatados needs both CPRE_NOVO and CPRE_CONS.
bool Pode_Executar_Botao(const BotaoCaixa& botao)
{
    if (!botao.habilitado)
        return false;
    for (int i = 0; i < botao.direitos.size(); ++i) {
        if (!Verifica_Acesso(botao.direitos[i], true))
            return false;
        // Checked after the first right, so the port is not opened for a user who is refused it.
        // An empty rights list skips the loop and this test with it, so a printer button needs at
        // least one right.
        if (i == 0 && botao.impressora && !impressoraPronta())
            return false;
    }
    return true;
}

// Answers false for an unknown name, a refused right, a missing value or a printer command that
// fails. The name may come in any case.
bool Executa_Funcao_ECF(const QString& nome, const AcoesTelaCaixa& tela)
{
    const QString funcao = nome.toUpper();
    if (funcao == QLatin1String("SANGRIA")) {
        if (!Verifica_Acesso(QStringLiteral("CF_SANGRIA"), true))
            return false;
        // digitarValor is called without a test, unlike the two screen functions further down, so
        // the screen must supply it. With an empty text nothing is sent to the printer.
        const QString valor = tela.digitarValor(QStringLiteral("Sangria"), QStringLiteral("Valor da sangria :"));
        if (valor.isEmpty()) {
            ExibeMsg(QStringLiteral("É preciso digitar o valor da sangria"), QStringLiteral("SANGRIA"), MsgErro);
            return false;
        }
        if (!ECF_Sangria(valor))
            return false;
        ExibeMsg(QStringLiteral("A sangria foi emitida com sucesso."), QStringLiteral("SANGRIA"), MsgInformacao);
        return true;
    }
    if (funcao == QLatin1String("SUPRIMENTO")) {
        if (!Verifica_Acesso(QStringLiteral("CF_SUPRIMENTO"), true))
            return false;
        const QString valor = tela.digitarValor(QStringLiteral("Suprimento"), QStringLiteral("Valor do Suprimendo:"));
        if (valor.isEmpty()) {
            ExibeMsg(QStringLiteral("Digite o valor do suprimento"), QStringLiteral("SUPRIMENTO"), MsgErro);
            return false;
        }
        if (!ECF_Suprimento(valor))
            return false;
        ExibeMsg(QStringLiteral("Suprimento emitido com sucesso."), QStringLiteral("SUPRIMENTO"), MsgInformacao);
        // The supply is already issued, so the drawer does not change the answer; if the port does
        // not open, it is skipped.
        if (ECF_AbrePorta()) {
            ECF_AcionaGaveta();
            ECF_FechaPorta();
        }
        return true;
    }
    if (funcao == QLatin1String("TROCAR_BOBINA")) {
        if (ExibeMsg(QStringLiteral("Deseja iniciar a troca da bobina de papel?"), QStringLiteral("TROCAR BOBINA"),
                MsgPergunta)
            != RespSim)
            return false;
        ECF_TrocaBobina(nullptr);
        return true;
    }
    if (funcao == QLatin1String("TEF_OPERACOES")) {
        // The answer is true even when the screen supplied no function.
        if (tela.gerenciadorCaixa)
            tela.gerenciadorCaixa();
        return true;
    }
    if (funcao == QLatin1String("LEITURA_MEMORIA_FISCAL")) {
        if (tela.leituraMemoriaFiscal)
            tela.leituraMemoriaFiscal();
        return true;
    }
    return false;
}

void Prepara_Dispositivos_Caixa()
{
    // Comes before the ini is read, so the reader is opened even when the ini is not available.
    if (Retorna_Tipo_Leitor() == 1)
        Abre_Leitor_Serial();
    std::unique_ptr<ArquivoIni> ini;
    // On this way out sFilialEcf keeps the value it had.
    if (!Abre_Ini_Local(ini) || !ini)
        return;
    bool numero = false;
    const int filial
        = ini->valor(QStringLiteral("FilialEcf"), QStringLiteral("Filial"), QString()).trimmed().toInt(&numero);
    // Passing through a number normalises the text: "07" becomes "7", and a missing or non-numeric
    // entry gives "0".
    sessao().ConfigLocalMaq.sFilialEcf = QString::number(numero ? filial : 0);
}

} // namespace pellurix::caixa
