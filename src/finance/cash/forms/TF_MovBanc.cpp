/*
 * Drives the bank movement window from a declared field list, with one stored key, m_chave, as the
 * state its commands share. movimentoDigitado gathers the typed text into a MovimentoBancario for
 * the functions that save it or register its cheque, while carregar goes the other way and puts a
 * stored record into the fields. After a successful save, settlement or deletion the screen is
 * filled again through carregar, so it shows stored data and not what was typed. m_chave is 0
 * while nothing stored is on screen, a new entry included.
 */
#include "finance/cash/forms/TF_MovBanc.h"

#include "finance/cash/ChequesImprimir.h"
#include "finance/cash/forms/CopiaGraficaCheque.h"

#include "finance/cash/ChequesImprimir.h"
#include "finance/cash/MovimentoBancario.h"
#include "finance/cash/forms/TF_Cons_MovBanc.h"
#include "platform/Relogio.h"
#include "shared/cadastro/CampoDeclarado.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/core/Sessao.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QToolButton>

namespace pellurix {

namespace {

using cadastro::campo;

// The control names given here are also used as plain strings by movimentoDigitado, carregar and
// the error map in BtnGravarClick, so a renamed control has to change in all of them.
DefinicaoCadastro definicaoMovimento()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_MovBanc");
    d.formulario = QStringLiteral("F_MovBanc");
    d.titulo = QStringLiteral("Cadastro do movimento bancário (F_MovBanc)");
    d.tabela = QStringLiteral("MOV_BANC");
    d.colunaChave = QStringLiteral("CHAVE_MOV_BANC");
    d.chave = campo("CHAVE_MOV_BANC", "C_Chave", "Chave", TipoCampo::Inteiro, 10);
    d.chaveOculta = true;
    // An entry reads code, dash, name. movimentoDigitado gets the code back by taking the first
    // two characters, which holds only for two-character codes.
    QStringList tipos;
    for (const auto& t : Tipos_Lancamento_Bancario())
        tipos << QString::fromLatin1(t.codigo) + QStringLiteral(" - ") + QString::fromUtf8(t.nome);
    d.campos = {
        campo("FILIAL", "C_Filial", "Filial", TipoCampo::Inteiro, 3),
        campo("NUMERO_CONTA", "C_NumeroConta", "Conta bancária", TipoCampo::Maiusculo, 10),
        campo("NUMERO_DOC", "C_NrCheque", "Nr. documento", TipoCampo::Maiusculo, 12),
        campo("VALOR", "C_Valor", "Valor", TipoCampo::Decimal, 18),
        campo("DATA_LCTO", "C_DataLcto", "Data lançamento", TipoCampo::Data, 10),
        campo("DATA_CAIXA", "C_DataCaixa", "Data do caixa", TipoCampo::Data, 10),
        campo("TIPO_LANCAMENTO", "C_TipoLcto", "Tipo lançamento", TipoCampo::Lista, 30, tipos),
        campo("CONTA_PLANO", "C_Conta", "Conta caixa", TipoCampo::Inteiro, 7),
        campo("HISTORICO", "C_Hist", "Histórico", TipoCampo::Maiusculo, 60),
        campo("DEBITO_CREDITO", "C_DebCred", "Débito/Crédito", TipoCampo::Lista, 10,
            { QStringLiteral("D - DEBITO"), QStringLiteral("C - CREDITO") }),
    };
    d.prefixoDireitos = QStringLiteral("MBC");
    return d;
}

// Holds the one opener shared by all windows of this class. It is a local static returned by
// reference, so definirAberturaCopias can assign it and BtnEmitirChqClick can call it; it is empty
// until assigned.
std::function<void()>& aberturaCopias()
{
    static std::function<void()> abrir;
    return abrir;
}

QString hoje()
{
    return plataforma::agora().date().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TF_MovBanc::TF_MovBanc(QWidget* pai)
    : TF_CadastroPadrao(definicaoMovimento(), pai)
{
    // The inner lambda captures acao by value because the click handler outlives this factory call
    // and its parameters.
    const auto botao = [this](const char* nome, const char* legenda, void (TF_MovBanc::*acao)()) {
        return botaoProprio(nome, legenda, [this, acao] { (this->*acao)(); });
    };
    BtnReprocessar = botao("BtnReprocessar", "Reproce&ssar", &TF_MovBanc::BtnReprocessarClick);
    BtnBaixar = botao("BtnBaixar", "Bai&xar", &TF_MovBanc::BtnBaixarClick);
    BtnImprimirChq = botao("BtnImprimirChq", "&Imprimir Chq", &TF_MovBanc::BtnImprimirChqClick);
    BtnEmitirChq = botao("BtnEmitirChq", "Emitir C&hq", &TF_MovBanc::BtnEmitirChqClick);
    L_Status = new QLabel(this);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Saldo = new QLabel(this);
    L_Saldo->setObjectName(QStringLiteral("L_Saldo"));
    linhaPropria()->addWidget(L_Status);
    linhaPropria()->addWidget(L_Saldo);
    // No movement is loaded yet; carregar enables both once it has found one.
    BtnBaixar->setEnabled(false);
    BtnReprocessar->setEnabled(false);
}

// m_chave travels with the typed text, so a save carries 0 for a new entry and the stored key for
// an edited one.
MovimentoBancario TF_MovBanc::movimentoDigitado() const
{
    MovimentoBancario m;
    m.chave = m_chave;
    m.filial = texto(QStringLiteral("C_Filial"));
    m.conta = texto(QStringLiteral("C_NumeroConta"));
    m.documento = texto(QStringLiteral("C_NrCheque"));
    m.valor = texto(QStringLiteral("C_Valor"));
    m.dataLancamento = texto(QStringLiteral("C_DataLcto"));
    m.dataCaixa = texto(QStringLiteral("C_DataCaixa"));
    m.tipo = texto(QStringLiteral("C_TipoLcto")).left(2);
    m.contaPlano = texto(QStringLiteral("C_Conta"));
    m.historico = texto(QStringLiteral("C_Hist"));
    // "C - CREDITO" becomes "C", the form carregar compares with when it chooses the list text
    // again.
    m.debitoCredito = texto(QStringLiteral("C_DebCred")).left(1);
    return m;
}

void TF_MovBanc::mostrarSaldo()
{
    const QString conta = texto(QStringLiteral("C_NumeroConta")).trimmed();
    // A blank account skips the query and counts as zero. The caption before the figure also
    // depends on the balance.
    const Decimal saldo = conta.isEmpty() ? Decimal() : Saldo_Conta_Bancaria(conta);
    L_Saldo->setText(Rotulo_Saldo_Conta(saldo) + QStringLiteral(": ") + formatarComMascara(saldo, QStringLiteral(",##0.00")));
}

void TF_MovBanc::carregar(qint64 chave)
{
    LimpaCampos();
    // Reset before the read, so a key that is not found leaves 0 behind and not the previous key,
    // on which later commands would act.
    m_chave = 0;
    // A key of 0 or less is not looked up and takes the same path as a missing record: empty
    // fields and an idle window.
    const std::optional<MovimentoBancario> m = chave > 0 ? Le_Movimento_Bancario(chave) : std::nullopt;
    if (!m) {
        definirEstado(EstadoCadastro::Ocioso);
        L_Status->clear();
        mostrarSaldo();
        return;
    }
    m_chave = chave;
    definirTexto(QStringLiteral("C_Chave"), QString::number(chave));
    definirTexto(QStringLiteral("C_Filial"), m->filial);
    definirTexto(QStringLiteral("C_NumeroConta"), m->conta);
    definirTexto(QStringLiteral("C_NrCheque"), m->documento);
    definirTexto(QStringLiteral("C_Valor"), m->valor);
    definirTexto(QStringLiteral("C_DataLcto"), m->dataLancamento);
    definirTexto(QStringLiteral("C_DataCaixa"), m->dataCaixa);
    // Rebuilds the same code, dash and name text that definicaoMovimento put in the list.
    definirTexto(QStringLiteral("C_TipoLcto"), m->tipo + QStringLiteral(" - ") + Nome_Tipo_Lancamento(m->tipo));
    definirTexto(QStringLiteral("C_Conta"), m->contaPlano);
    definirTexto(QStringLiteral("C_Hist"), m->historico);
    definirTexto(QStringLiteral("C_DebCred"),
        m->debitoCredito == QLatin1String("C") ? QStringLiteral("C - CREDITO") : QStringLiteral("D - DEBITO"));
    // Only "AB" reads as open; any other situation is shown as settled.
    L_Status->setText(m->situacao == QLatin1String("AB") ? QStringLiteral("ABERTO") : QStringLiteral("BAIXADO"));
    definirEstado(EstadoCadastro::Navegando);
    BtnBaixar->setEnabled(true);
    BtnReprocessar->setEnabled(true);
    // Has to follow the field assignments, because the account is taken from C_NumeroConta on
    // screen.
    mostrarSaldo();
}

void TF_MovBanc::BtnNovoClick()
{
    if (!direito(ComandoCadastro::Novo))
        return;
    // Without this reset, saving the new entry would carry the key of the movement shown before.
    m_chave = 0;
    TF_CadastroPadrao::BtnNovoClick();
    definirTexto(QStringLiteral("C_Filial"), QString::number(sessao().iCodigoFilial));
    definirTexto(QStringLiteral("C_Valor"), QStringLiteral("0,00"));
    definirTexto(QStringLiteral("C_DataLcto"), hoje());
    definirTexto(QStringLiteral("C_DataCaixa"), Data_Caixa());
    L_Status->clear();
    BtnBaixar->setEnabled(false);
    BtnReprocessar->setEnabled(false);
    focarNoInicio(QStringLiteral("C_NumeroConta"));
}

void TF_MovBanc::BtnEditarClick()
{
    if (m_chave <= 0 || !direito(ComandoCadastro::Alterar))
        return;
    // The cash date tested is the one on display, and a refusal returns before the base class
    // starts the edit.
    if (!Verifica_Caixa_Aberto(texto(QStringLiteral("C_DataCaixa")), {}, true, {}))
        return;
    TF_CadastroPadrao::BtnEditarClick();
    focarNoInicio(QStringLiteral("C_NumeroConta"));
}

void TF_MovBanc::BtnGravarClick()
{
    if (estado() != EstadoCadastro::Editando)
        return;
    const ResultadoMovimento r = Grava_Movimento_Bancario(movimentoDigitado());
    // No key means nothing was saved. r.campo then names the field to correct, for instance PLANO
    // moves the focus to C_Conta, and the typed text stays in place.
    if (!r.chave) {
        static const QHash<QString, QString> controles { { QStringLiteral("CONTA"), QStringLiteral("C_NumeroConta") },
            { QStringLiteral("PLANO"), QStringLiteral("C_Conta") }, { QStringLiteral("DOCUMENTO"), QStringLiteral("C_NrCheque") },
            { QStringLiteral("DEBCRED"), QStringLiteral("C_DebCred") }, { QStringLiteral("HISTORICO"), QStringLiteral("C_Hist") },
            { QStringLiteral("VALOR"), QStringLiteral("C_Valor") }, { QStringLiteral("DATA_LCTO"), QStringLiteral("C_DataLcto") },
            { QStringLiteral("DATA_CAIXA"), QStringLiteral("C_DataCaixa") }, { QStringLiteral("TIPO"), QStringLiteral("C_TipoLcto") } };
        focarNoInicio(controles.value(r.campo));
        return;
    }
    HabilitaEdit(QStringLiteral("D"));
    // Loading by the returned key is what gives a new entry its m_chave, so the next command acts
    // on the stored record.
    carregar(*r.chave);
}

void TF_MovBanc::BtnCancelarClick()
{
    HabilitaEdit(QStringLiteral("D"));
    // Drops the typed text: an edited movement is read back from storage, while a new one, with
    // m_chave 0, ends in empty fields.
    carregar(m_chave);
}

void TF_MovBanc::BtnExcluirClick()
{
    if (!Exclui_Movimento_Bancario(m_chave))
        return;
    carregar(0);
}

void TF_MovBanc::BtnConsultarClick()
{
    if (!direito(ComandoCadastro::Consultar))
        return;
    TF_Cons_MovBanc consulta(texto(QStringLiteral("C_NumeroConta")), this);
    if (consulta.exec() == QDialog::Accepted && consulta.chaveEscolhida() > 0)
        carregar(consulta.chaveEscolhida());
    // Also reached after a cancelled lookup, when m_chave still holds the earlier movement or 0.
    BtnBaixar->setEnabled(m_chave > 0);
}

void TF_MovBanc::BtnReprocessarClick()
{
    if (!Verifica_Acesso(QStringLiteral("MBC_REPRO"), true))
        return;
    // Works on the account in the field, not on m_chave; the reload then refreshes both the
    // movement and the balance label.
    Reprocessa_Movimento_Bancario(texto(QStringLiteral("C_NumeroConta")), true);
    carregar(m_chave);
}

void TF_MovBanc::BtnBaixarClick()
{
    if (Baixa_Movimento_Bancario(m_chave))
        carregar(m_chave);
}

void TF_MovBanc::BtnImprimirChqClick()
{
    // The cheque is registered for its copy first; only a registered cheque opens its copy.
    const MovimentoBancario m = movimentoDigitado();
    // Numero_Cheque_12 may give no value; the trimmed document text is then used as the cheque
    // number.
    if (Registra_Cheque_Copia(m))
        Abre_Copia_Grafica_Cheque(Numero_Cheque_12(m.documento.trimmed()).value_or(m.documento.trimmed()), m.conta);
}

void TF_MovBanc::definirAberturaCopias(std::function<void()> abrir)
{
    aberturaCopias() = std::move(abrir);
}

void TF_MovBanc::BtnEmitirChqClick()
{
    if (!Existe_Cheque_Cadastrado()) {
        ExibeMsg(QStringLiteral("Para acessar este cadastro é preciso antes cadastrar|os cheques a serem emitidos."),
            QStringLiteral("ERRO EMITIR CHEQUE"), MsgErro);
        return;
    }
    // Calling an empty std::function throws std::bad_function_call, so the click does nothing
    // until an opener is installed.
    if (aberturaCopias())
        aberturaCopias()();
}

} // namespace pellurix
