/*
 * Runs the register of post-dated cheques, which are typed in or started from a CMC7 line, and
 * also lends the same screen to other routines. In normal use carregar fills the screen,
 * chequeDigitado collects it, and Grava_Cheque_Pre stores it before the record is read again. In
 * external mode digitarExterno prefills a new cheque and blocks in exec(), while the save button
 * only checks the data and leaves it in m_digitado for the caller to write. The key m_chave is
 * zero for a new cheque, and m_cmc7 holds the captured line, which has no field of its own. Both
 * must be reset or reloaded together, or one cheque would be saved with another's line.
 */
#include "finance/cash/forms/TF_CheqPre.h"

#include "finance/cash/BaixaChequesPre.h"
#include "finance/cash/forms/TF_Cons_CheqPre.h"
#include "platform/Relogio.h"
#include "shared/cadastro/CampoDeclarado.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/datas/Datas.h"
#include "shared/financeiro/ChequesPreDatados.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace pellurix {

namespace {

using cadastro::campo;

DefinicaoCadastro definicaoChequeCheqPre()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_CheqPre");
    d.formulario = QStringLiteral("F_CheqPre");
    d.titulo = QStringLiteral("Cadastro de cheques pré-datados (F_CheqPre)");
    d.tabela = QStringLiteral("CHEQ_PRE");
    d.colunaChave = QStringLiteral("CHAVE_CHEQ_PRE");
    d.chave = campo("CHAVE_CHEQ_PRE", "C_Chave", "Chave", TipoCampo::Inteiro, 10);
    // The key has no use for the user here, yet carregar still writes it to C_Chave; the code
    // itself works from m_chave.
    d.chaveOculta = true;
    d.campos = {
        campo("CODIGO_CLIENTE", "C_CodCliente", "Cliente", TipoCampo::Inteiro, 7),
        campo("NUMERO_BANCO", "C_NrBanco", "Banco", TipoCampo::Maiusculo, 3),
        campo("AGENCIA", "C_NrAgencia", "Agência", TipoCampo::Maiusculo, 6),
        campo("CONTA", "C_NrConta", "Conta", TipoCampo::Maiusculo, 12),
        campo("NUMERO_CHEQ", "C_NumeroCheq", "Nr. cheque", TipoCampo::Maiusculo, 12),
        campo("VALOR_CHEQ", "C_VrCheque", "Valor", TipoCampo::Decimal, 18),
        campo("DATA_ENTRADA", "C_DataEntrada", "Entrada", TipoCampo::Data, 10),
        campo("DATA_DEPOSITO", "C_DataDep", "Depósito", TipoCampo::Data, 10),
        campo("CPF_CGC", "C_CPF_CGC", "CPF / CNPJ", TipoCampo::Maiusculo, 18),
        campo("RG_INSC_EST", "C_Insc_RG", "RG / Insc. Est.", TipoCampo::Maiusculo, 25),
        campo("EMITENTE", "C_Emitente", "Emitente", TipoCampo::Maiusculo, 60),
        campo("OBS", "C_Obs", "Obs.", TipoCampo::Maiusculo, 30),
        campo("FONE1", "C_Fone1", "Fone 1", TipoCampo::Maiusculo, 14),
        campo("FONE2", "C_Fone2", "Fone 2", TipoCampo::Maiusculo, 14),
        campo("BAIXA", "C_DataBaixa", "Baixa", TipoCampo::Data, 10),
        campo("SITUACAO", "C_NomeStatus", "Situação", TipoCampo::Maiusculo, 1),
    };
    d.prefixoDireitos = QStringLiteral("CPRE");
    return d;
}

// A null date gives an empty text, which is how a cheque without a settlement date appears.
QString textoDataCheqPre(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Returns the typed text unparsed, so each caller decides what an empty or unreadable date means:
// BtnBaixarClick passes on a null date, while BtnBaixarVctClick stops with a message.
QString perguntaData(const QString& titulo, const QString& prompt, const QString& inicial)
{
    QString resposta;
    Exibe_DialogoBox(titulo, prompt, inicial, 10, QStringLiteral("99/99/9999"), false, false, {}, resposta);
    return resposta;
}

} // namespace

TF_CheqPre::TF_CheqPre(QWidget* pai)
    : TF_CadastroPadrao(definicaoChequeCheqPre(), pai)
{
    const auto botao = [this](const char* nome, const char* legenda, void (TF_CheqPre::*acao)()) {
        return botaoProprio(nome, legenda, [this, acao] { (this->*acao)(); });
    };
    // The ampersand in a caption marks the Alt shortcut letter, M here and X in the cancel button.
    // The F keys are only mentioned in the captions; teclasProprias is what makes them work.
    BtnCMC7 = botao("BtnCMC7", "C&MC7 F9", &TF_CheqPre::BtnCMC7Click);
    BtnBaixar = botao("BtnBaixar", "Baixar F2", &TF_CheqPre::BtnBaixarClick);
    BtnBaixarVct = botao("BtnBaixarVct", "Baixar Vct F5", &TF_CheqPre::BtnBaixarVctClick);
    BtnCancelBaixa = botao("BtnCancelBaixa", "Cancel Bai&xa", &TF_CheqPre::BtnCancelBaixaClick);
    BtnBaixar->setEnabled(false);
    BtnBaixarVct->setEnabled(false);
    BtnCancelBaixa->setEnabled(false);
    // The cast gives null if the control is missing or is not a line edit, and the automatic
    // filling is then simply not connected. The signal comes when the user presses Enter or leaves
    // the field.
    if (auto* cliente = qobject_cast<QLineEdit*>(controle(QStringLiteral("C_CodCliente"))))
        connect(cliente, &QLineEdit::editingFinished, this, &TF_CheqPre::C_CodClienteExit);
    if (auto* cpf = qobject_cast<QLineEdit*>(controle(QStringLiteral("C_CPF_CGC"))))
        connect(cpf, &QLineEdit::editingFinished, this, &TF_CheqPre::C_CPF_CGCExit);
}

// Copies issuer data to the screen, replacing what is there even with empty values. The two flags
// protect the CPF/CNPJ and the remark, because the callers differ in which of them should survive.
void TF_CheqPre::mostrarEmitente(const DadosEmitente& d, bool comCpf, bool comObs)
{
    if (comCpf)
        definirTexto(QStringLiteral("C_CPF_CGC"), d.cpfCnpj);
    definirTexto(QStringLiteral("C_Insc_RG"), d.rgInscricao);
    definirTexto(QStringLiteral("C_Emitente"), d.emitente);
    definirTexto(QStringLiteral("C_Fone1"), d.fone1);
    definirTexto(QStringLiteral("C_Fone2"), d.fone2);
    if (comObs)
        definirTexto(QStringLiteral("C_Obs"), d.observacao);
}

void TF_CheqPre::C_CodClienteExit()
{
    // Only a new cheque in editing is filled in. Without the key test, passing through the client
    // field of a stored cheque would replace its issuer with the client's data.
    if (m_chave != 0 || estado() != EstadoCadastro::Editando)
        return;
    if (const std::optional<DadosEmitente> d = Emitente_Do_Cliente(texto(QStringLiteral("C_CodCliente"))))
        mostrarEmitente(*d, true, false);
}

// Chooses between the issuer of the account's last cheque and the client as the source for the
// issuer fields. If only one of them has a CPF/CNPJ it is used without asking, if both have one
// the user decides, and if neither has one the screen stays as it is.
void TF_CheqPre::C_CPF_CGCExit()
{
    if (m_chave != 0 || estado() != EstadoCadastro::Editando)
        return;
    const std::optional<DadosEmitente> ultimo = Emitente_Ultimo_Cheque(
        texto(QStringLiteral("C_NrBanco")), texto(QStringLiteral("C_NrAgencia")), texto(QStringLiteral("C_NrConta")));
    const std::optional<DadosEmitente> cliente = Emitente_Do_Cliente(texto(QStringLiteral("C_CodCliente")));
    // A source without a CPF/CNPJ counts as absent, even if the lookup returned a record.
    const bool temUltimo = ultimo && !ultimo->cpfCnpj.trimmed().isEmpty();
    const bool temCliente = cliente && !cliente->cpfCnpj.trimmed().isEmpty();
    bool doUltimo = temUltimo;
    // With both sources present, any answer other than yes selects the client. With only the
    // client, doUltimo is already false and no question is shown.
    if (temUltimo && temCliente)
        doUltimo = ExibeMsg(QStringLiteral("Solicitar dados do emitente do último cheque pré-datado ?"),
                       QStringLiteral("EMITENTE CHEQUE PRÉ-DATADO"), MsgPergunta)
            == RespSim;
    // The last cheque replaces the CPF/CNPJ just typed and leaves the remark alone. The client
    // does the opposite: the typed CPF/CNPJ stays and the remark is replaced.
    if (doUltimo)
        mostrarEmitente(*ultimo, true, false);
    else if (temCliente)
        mostrarEmitente(*cliente, false, true);
}

// The keys call the handlers directly and don't look at whether the matching button is enabled, so
// conditions must be tested inside the handlers. Returning true reports the key as handled; other
// keys go to the base class.
bool TF_CheqPre::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F2:
        BtnBaixarClick();
        return true;
    case Qt::Key_F5:
        BtnBaixarVctClick();
        return true;
    case Qt::Key_F9:
        BtnCMC7Click();
        return true;
    default:
        return TF_CadastroPadrao::teclasProprias(evento);
    }
}

// Collects the screen into a record. Settlement date and status are shown by carregar but not
// collected, since they change through the settling and reopening calls.
ChequePre TF_CheqPre::chequeDigitado() const
{
    ChequePre c;
    c.chave = m_chave;
    c.codigoCliente = texto(QStringLiteral("C_CodCliente"));
    c.banco = texto(QStringLiteral("C_NrBanco"));
    c.agencia = texto(QStringLiteral("C_NrAgencia"));
    c.conta = texto(QStringLiteral("C_NrConta"));
    c.numero = texto(QStringLiteral("C_NumeroCheq"));
    // Unreadable values and dates become defaults here, a default Decimal or a null QDate, and are
    // left for Verifica_Cheque_Pre or Grava_Cheque_Pre to judge.
    c.valor = lerNumero(Limpa_Valor_Monetario(texto(QStringLiteral("C_VrCheque")))).value_or(Decimal());
    c.entrada = lerData(texto(QStringLiteral("C_DataEntrada"))).value_or(QDate());
    c.deposito = lerData(texto(QStringLiteral("C_DataDep"))).value_or(QDate());
    c.cpfCnpj = texto(QStringLiteral("C_CPF_CGC"));
    c.rgInscricao = texto(QStringLiteral("C_Insc_RG"));
    c.emitente = texto(QStringLiteral("C_Emitente"));
    c.observacao = texto(QStringLiteral("C_Obs"));
    c.fone1 = texto(QStringLiteral("C_Fone1"));
    c.fone2 = texto(QStringLiteral("C_Fone2"));
    // Comes from the member because no control shows it; it is empty for a cheque typed entirely
    // by hand.
    c.cmc7 = m_cmc7;
    return c;
}

// Sets three of the buttons from m_chave and the base state and must be called after either
// changes. BtnBaixarVct is left out, because settling by due date does not depend on the cheque
// shown.
void TF_CheqPre::ajustarBotoesGravado()
{
    const bool gravado = m_chave > 0 && estado() == EstadoCadastro::Navegando;
    BtnBaixar->setEnabled(gravado);
    BtnCancelBaixa->setEnabled(gravado);
    // Capturing a line is blocked only while a stored cheque is being edited. With key 15 in
    // Editando the button is off; with key 0 in Editando, or key 15 in Navegando, it is on.
    BtnCMC7->setEnabled(estado() != EstadoCadastro::Editando || m_chave == 0);
}

// Shows the stored cheque, or empties the form when the key is not positive or not found. The key
// is reset before the read, so that a failure leaves no cheque for the delete and settle handlers
// to act on.
void TF_CheqPre::carregar(qint64 chave)
{
    LimpaCampos();
    m_chave = 0;
    const std::optional<ChequePre> c = chave > 0 ? Le_Cheque_Pre(chave) : std::nullopt;
    if (!c) {
        // LimpaCampos can't be relied on for this member, which belongs to this class, so the old
        // line is dropped here.
        m_cmc7.clear();
        definirEstado(EstadoCadastro::Ocioso);
        ajustarBotoesGravado();
        return;
    }
    m_chave = chave;
    // Reloaded with the record so that editing and saving a stored cheque sends its own line back
    // unchanged.
    m_cmc7 = c->cmc7;
    definirTexto(QStringLiteral("C_Chave"), QString::number(chave));
    definirTexto(QStringLiteral("C_CodCliente"), c->codigoCliente);
    definirTexto(QStringLiteral("C_NrBanco"), c->banco);
    definirTexto(QStringLiteral("C_NrAgencia"), c->agencia);
    definirTexto(QStringLiteral("C_NrConta"), c->conta);
    definirTexto(QStringLiteral("C_NumeroCheq"), c->numero);
    definirTexto(QStringLiteral("C_VrCheque"), formatarComMascara(c->valor, QStringLiteral(",0.00")));
    definirTexto(QStringLiteral("C_DataEntrada"), textoDataCheqPre(c->entrada));
    definirTexto(QStringLiteral("C_DataDep"), textoDataCheqPre(c->deposito));
    definirTexto(QStringLiteral("C_CPF_CGC"), c->cpfCnpj);
    definirTexto(QStringLiteral("C_Insc_RG"), c->rgInscricao);
    definirTexto(QStringLiteral("C_Emitente"), c->emitente);
    definirTexto(QStringLiteral("C_Obs"), c->observacao);
    definirTexto(QStringLiteral("C_Fone1"), c->fone1);
    definirTexto(QStringLiteral("C_Fone2"), c->fone2);
    definirTexto(QStringLiteral("C_DataBaixa"), textoDataCheqPre(c->baixa));
    definirTexto(QStringLiteral("C_NomeStatus"), c->situacao);
    definirEstado(EstadoCadastro::Navegando);
    HabilitaEdit(QStringLiteral("D"));
    ajustarBotoesGravado();
}

void TF_CheqPre::BtnNovoClick()
{
    // Tested first, so a refusal leaves the current cheque, key and captured line as they were.
    // ProcessaCMC7 and digitarExterno notice the refusal by looking at the state afterwards.
    if (!direito(ComandoCadastro::Novo))
        return;
    m_chave = 0;
    m_cmc7.clear();
    TF_CadastroPadrao::BtnNovoClick();
    definirTexto(QStringLiteral("C_VrCheque"), QStringLiteral("0,00"));
    definirTexto(QStringLiteral("C_DataEntrada"), Data_Caixa());
    // The deposit date counts 30 days from today's date, not from the cash date used for the
    // entry. If today is 10/01/2024 the field gets 09/02/2024.
    definirTexto(QStringLiteral("C_DataDep"), textoDataCheqPre(plataforma::hoje().addDays(30)));
    definirTexto(QStringLiteral("C_NomeStatus"), QStringLiteral("A"));
    ajustarBotoesGravado();
    focarNoInicio(QStringLiteral("C_CodCliente"));
}

void TF_CheqPre::BtnEditarClick()
{
    if (m_chave <= 0 || !direito(ComandoCadastro::Alterar))
        return;
    TF_CadastroPadrao::BtnEditarClick();
    ajustarBotoesGravado();
    focarNoInicio(QStringLiteral("C_CodCliente"));
}

void TF_CheqPre::BtnGravarClick()
{
    if (estado() != EstadoCadastro::Editando)
        return;
    // Translates the field names reported by the checking and saving functions into control names.
    // It is shared by both modes, so a new check needs its entry only here.
    static const QHash<QString, QString> controles { { QStringLiteral("DATA_ENTRADA"), QStringLiteral("C_DataEntrada") },
        { QStringLiteral("NUMERO"), QStringLiteral("C_NumeroCheq") }, { QStringLiteral("VALOR"), QStringLiteral("C_VrCheque") },
        { QStringLiteral("CLIENTE"), QStringLiteral("C_CodCliente") }, { QStringLiteral("DATA_DEPOSITO"), QStringLiteral("C_DataDep") },
        { QStringLiteral("BANCO"), QStringLiteral("C_NrBanco") }, { QStringLiteral("AGENCIA"), QStringLiteral("C_NrAgencia") },
        { QStringLiteral("CONTA"), QStringLiteral("C_NrConta") }, { QStringLiteral("FONE"), QStringLiteral("C_Fone1") },
        { QStringLiteral("CPF_CGC"), QStringLiteral("C_CPF_CGC") } };
    if (m_externo) {
        // Checked here, written by the caller inside its unit of work.
        QString campo;
        // Replaces any earlier result, including with nothing when the check fails, so m_digitado
        // holds a value only after a successful check.
        m_digitado = Verifica_Cheque_Pre(chequeDigitado(), campo);
        if (!m_digitado) {
            focarNoInicio(controles.value(campo));
            return;
        }
        // Takes the form out of editing before it closes; accept() then ends the exec() that
        // digitarExterno is waiting in.
        definirEstado(EstadoCadastro::Navegando);
        accept();
        return;
    }
    const ResultadoChequePre r = Grava_Cheque_Pre(chequeDigitado());
    // On failure the form stays in editing with the typed values, and the cursor moves only if a
    // field was named.
    if (r.chave <= 0) {
        if (!r.campo.isEmpty())
            focarNoInicio(controles.value(r.campo));
        return;
    }
    HabilitaEdit(QStringLiteral("D"));
    carregar(r.chave);
    // Has to be done here because ajustarBotoesGravado, called through carregar, doesn't touch
    // this button.
    BtnBaixarVct->setEnabled(true);
}

void TF_CheqPre::BtnCancelarClick()
{
    if (m_externo) {
        // An empty m_digitado is how the caller learns that the user gave up, so it is cleared
        // before the form closes.
        m_digitado.reset();
        definirEstado(EstadoCadastro::Navegando);
        reject();
        return;
    }
    // Needed for a cancelled new cheque: m_chave is 0, and carregar returns before reaching its
    // own HabilitaEdit call.
    HabilitaEdit(QStringLiteral("D"));
    carregar(m_chave);
    // Must follow carregar, which has just enabled both buttons if a stored cheque was brought
    // back. They stay off until ajustarBotoesGravado runs again.
    BtnBaixar->setEnabled(false);
    BtnCancelBaixa->setEnabled(false);
}

void TF_CheqPre::BtnConsultarClick()
{
    if (!direito(ComandoCadastro::Consultar))
        return;
    TF_Cons_CheqPre consulta(this);
    if (consulta.exec() != QDialog::Accepted)
        return;
    if (const std::optional<LinhaChequePre> escolhido = consulta.escolhido(); escolhido && escolhido->chave > 0) {
        HabilitaEdit(QStringLiteral("D"));
        carregar(escolhido->chave);
    }
}

void TF_CheqPre::BtnExcluirClick()
{
    // carregar(0) drops both the key and the captured line of the deleted cheque.
    if (m_chave > 0 && Exclui_Cheque_Pre(m_chave))
        carregar(0);
}

// Looks for a stored cheque with this line first, and only if there is none does it start or
// continue a new one. Whatever was being typed is replaced when a stored cheque is found.
void TF_CheqPre::ProcessaCMC7(const QString& linha)
{
    const qint64 gravado = Cheque_Do_CMC7(linha);
    if (gravado > 0) {
        HabilitaEdit(QStringLiteral("D"));
        carregar(gravado);
        // Shown after the load, so the user already sees the cheque the message speaks of.
        ExibeMsg(QStringLiteral("Este cheque pré-datado já foi lançado !"), QStringLiteral("ERRO CHEQUE PRÉ-DATADO"),
            MsgAviso);
        return;
    }
    if (estado() != EstadoCadastro::Editando)
        BtnNovoClick();
    // Looks at the state again because BtnNovoClick returns without changing it when the user
    // lacks the right.
    if (estado() != EstadoCadastro::Editando)
        return;
    m_chave = 0;
    // Must come after BtnNovoClick, which clears m_cmc7; set earlier, the line would be lost
    // before saving.
    m_cmc7 = linha.trimmed();
    const LinhaCMC7 partes = Separa_CMC7(linha.trimmed());
    definirTexto(QStringLiteral("C_NrBanco"), partes.banco);
    definirTexto(QStringLiteral("C_NrAgencia"), partes.agencia);
    definirTexto(QStringLiteral("C_NrConta"), partes.conta);
    definirTexto(QStringLiteral("C_NumeroCheq"), partes.numero);
    // The four fields taken from the line are locked so that they can't drift away from the m_cmc7
    // saved with them.
    for (const char* nome : { "C_NrBanco", "C_NrAgencia", "C_NrConta", "C_NumeroCheq" }) {
        if (QWidget* c = controle(QString::fromLatin1(nome)))
            c->setEnabled(false);
    }
    // Goes to the first thing still to be typed. In external mode the client is usually prefilled,
    // and the cursor then skips to the entry date.
    focarNoInicio(texto(QStringLiteral("C_CodCliente")).isEmpty() ? QStringLiteral("C_CodCliente")
                                                                   : QStringLiteral("C_DataEntrada"));
}

void TF_CheqPre::BtnCMC7Click()
{
    // Outside editing a capture may start a new cheque, so the right is asked for before the user
    // is made to read the line. During editing that was already settled.
    if (estado() != EstadoCadastro::Editando && !direito(ComandoCadastro::Novo))
        return;
    QString linha;
    Exibe_DialogoBox(QStringLiteral("Cheque pré-datado"), QStringLiteral("Capturar barra CMC7"), {}, 100, {}, false,
        false, {}, linha);
    // An empty capture means typing by hand, so the cursor goes to the bank, the first field the
    // line would have filled.
    if (linha.trimmed().isEmpty()) {
        focarNoInicio(QStringLiteral("C_NrBanco"));
        return;
    }
    ProcessaCMC7(linha);
}

void TF_CheqPre::BtnBaixarClick()
{
    if (m_chave <= 0)
        return;
    // Status B marks a settled cheque. This tests the status on the screen, which dates from the
    // last carregar.
    if (texto(QStringLiteral("C_NomeStatus")) == QLatin1String("B")) {
        ExibeMsg(QStringLiteral("O cheque já foi baixado. Impossível baixa novamente."), QStringLiteral("ERRO BAIXA CHEQUE"),
            MsgErro);
        return;
    }
    // Proposes the cash date. If the answer is not a date, Baixa_Cheque_Pre receives a null QDate,
    // and the form is reloaded only if it returns true.
    const QString resposta = perguntaData(QStringLiteral("Baixa de Cheque"), QStringLiteral("Data Baixa"), Data_Caixa());
    if (Baixa_Cheque_Pre(m_chave, lerData(resposta).value_or(QDate())))
        carregar(m_chave);
}

// Settles cheques by deposit date rather than the one shown, so it needs no key. Both questions
// are asked before either answer is checked, and one unreadable date stops the whole operation.
void TF_CheqPre::BtnBaixarVctClick()
{
    const QString baixa = perguntaData(QStringLiteral("Baixa de Cheque"), QStringLiteral("Data da Baixa"), {});
    const QString deposito = perguntaData(QStringLiteral("Baixar os cheques :"), QStringLiteral("C/ Dt Depósito="), {});
    const std::optional<QDate> dataBaixa = lerData(baixa);
    const std::optional<QDate> dataDeposito = lerData(deposito);
    if (!dataBaixa || !dataDeposito) {
        ExibeMsg(QStringLiteral("A data da baixa deve ser informada."), QStringLiteral("ERRO BAIXA CHEQUE"), MsgErro);
        return;
    }
    // The cheque on the screen may be among those settled, so it is read again if there is one.
    if (Baixa_Cheques_Por_Vencimento(*dataBaixa, *dataDeposito) > 0 && m_chave > 0)
        carregar(m_chave);
}

void TF_CheqPre::BtnCancelBaixaClick()
{
    if (m_chave > 0 && Cancela_Baixa_Cheque_Pre(m_chave))
        carregar(m_chave);
}

// Lets the user complete one cheque for another routine and returns it checked but not written.
// Returns nothing if the user lacks the right to create cheques or cancels.
std::optional<ChequePre> TF_CheqPre::digitarExterno(const ChequePreDatado& p)
{
    BtnNovoClick();
    if (estado() != EstadoCadastro::Editando)
        return std::nullopt;
    // Written after BtnNovoClick so that the caller's values replace its defaults. The deposit
    // date is not replaced and keeps today plus 30 days.
    definirTexto(QStringLiteral("C_CodCliente"), p.codigoCliente);
    definirTexto(QStringLiteral("C_DataEntrada"), textoDataCheqPre(p.entrada));
    definirTexto(QStringLiteral("C_VrCheque"), formatarComMascara(p.valor, QStringLiteral(",0.00")));
    definirTexto(QStringLiteral("C_CPF_CGC"), p.cpfCnpj);
    definirTexto(QStringLiteral("C_Obs"), p.observacao);
    if (QWidget* cliente = controle(QStringLiteral("C_CodCliente")))
        cliente->setEnabled(false);
    // Turned on only around exec(). Off, the save button would store the cheque itself, outside
    // the caller's transaction.
    m_externo = true;
    m_digitado.reset();
    // Owned by the caller for one cheque: closing must not free it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    focarNoInicio(QStringLiteral("C_NrBanco"));
    exec();
    m_externo = false;
    return m_digitado;
}

// Hands the settling routines two separate steps. The first shows the screen and writes no cheque;
// the second runs later within the caller's transaction, so the cheque is kept or undone together
// with the rest of that work.
void registrarRegistroChequePreCaixa()
{
    RegistroChequePreExterno registro;
    registro.digitar = [](const ChequePreDatado& preenchido) -> std::optional<ChequePreDatado> {
        // Lives on the stack for a single cheque, which is why digitarExterno turns off deletion
        // on close.
        TF_CheqPre tela;
        const std::optional<ChequePre> digitado = tela.digitarExterno(preenchido);
        return digitado ? std::optional<ChequePreDatado>(Cheque_Pre_Para_Recebido(*digitado)) : std::nullopt;
    };
    // Works from the record alone, without any screen, since the form that produced it is already
    // gone.
    registro.gravar = [](const ChequePreDatado& cheque, TDescTransacao& transacao) -> qint64 {
        return Escreve_Cheque_Pre(Cheque_Pre_Do_Recebido(cheque), transacao, cheque.chave);
    };
    registrarRegistroChequePre(std::move(registro));
}

} // namespace pellurix
