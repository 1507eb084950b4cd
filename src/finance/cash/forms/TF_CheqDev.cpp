/*
 * Runs the register of returned cheques on top of TF_CadastroPadrao, leaving the reading and
 * writing of records to functions such as Le_Cheque_Devolvido and Grava_Cheque_Devolvido. Data
 * goes from a record to the screen in carregar and back from the screen to a record in
 * chequeDigitado. The key in m_ordem is zero while no stored cheque is shown, and together with
 * the base class's state it decides which buttons work, so botoes() has to run after either one
 * changes. A successful save, settlement or reopening ends in carregar, which puts the stored
 * values back on the screen.
 */
#include "finance/cash/forms/TF_CheqDev.h"

#include "finance/cash/ConsultaChequesPre.h"
#include "finance/cash/forms/TF_Cons_CheqDev.h"
#include "finance/cash/forms/TF_Cons_CheqPre.h"
#include "shared/cadastro/CampoDeclarado.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/Acesso.h"

#include <QBoxLayout>
#include <QToolButton>

namespace pellurix {

namespace {

using cadastro::campo;

// The control names declared here, such as C_NrBanco, are the same strings the form later passes
// to texto, definirTexto and focarNoInicio. The compiler can't match them up, so renaming one
// means changing it at each of those calls too.
DefinicaoCadastro definicaoCheque()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_CheqDev");
    d.formulario = QStringLiteral("F_CheqDev");
    d.titulo = QStringLiteral("Cheques devolvidos (F_CheqDev)");
    d.tabela = QStringLiteral("CHEQ_DEV");
    d.colunaChave = QStringLiteral("ORDEM");
    d.chave = campo("ORDEM", "C_Ordem", "Controle", TipoCampo::Inteiro, 10);
    d.campos = {
        campo("CODIGO_CLIENTE", "C_CodCliente", "Cliente", TipoCampo::Inteiro, 7),
        campo("NUMERO_BANCO", "C_NrBanco", "Número banco", TipoCampo::Maiusculo, 3),
        campo("AGENCIA", "C_Agencia", "Agencia", TipoCampo::Maiusculo, 6),
        campo("CONTA", "C_Conta", "Conta", TipoCampo::Maiusculo, 10),
        campo("NUMERO_CHEQUE", "C_NrCheque", "Número cheque", TipoCampo::Maiusculo, 12),
        campo("EMITENTE", "C_Emitente", "Emitente do Cheq", TipoCampo::Maiusculo, 60),
        campo("CPF_CGC", "C_CPF_CGC", "CNPJ ou CPF (do Emitente)", TipoCampo::Maiusculo, 18),
        campo("FONE", "C_Fone", "Telefone", TipoCampo::Maiusculo, 14),
        campo("VALOR", "C_Valor", "Valor", TipoCampo::Decimal, 13),
        campo("OBS", "C_Obs", "Observ.", TipoCampo::Maiusculo, 20),
        campo("DATA_DEVOLUCAO", "C_DataDev", "Data devolução", TipoCampo::Data, 10),
        campo("DATA_BAIXA", "C_DataBaixa", "Data baixa", TipoCampo::Data, 10),
        campo("SITUACAO", "C_Status", "Status", TipoCampo::Maiusculo, 1),
    };
    // The handlers below spell out CDV_BX and CDV_CAN_BX in full, so changing this prefix doesn't
    // change those two rights.
    d.prefixoDireitos = QStringLiteral("CDV");
    return d;
}

// A null or invalid date gives an empty text, so a cheque not yet settled shows a blank date
// field; 5 March 2024 gives 05/03/2024.
QString textoData(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TF_CheqDev::TF_CheqDev(QWidget* pai)
    : TF_CadastroPadrao(definicaoCheque(), pai)
{
    // Takes a pointer to a member function and wraps it in a lambda bound to this form, so that
    // each extra button needs just one line.
    const auto botao = [this](const char* nome, const char* legenda, void (TF_CheqDev::*acao)()) {
        return botaoProprio(nome, legenda, [this, acao] { (this->*acao)(); });
    };
    BtnBaixar = botao("BtnBaixar", "Baixar Cheq", &TF_CheqDev::BtnBaixarClick);
    BtnCancBaixa = botao("BtnCancBaixa", "Canc. Baixa", &TF_CheqDev::BtnCancBaixaClick);
    BtnBuscarCheque = botao("BtnBuscarCheque", "Buscar cheque cadastrado", &TF_CheqDev::BtnBuscarChequeClick);
    // Has to come after the three buttons are created, because botoes() uses their pointers
    // without testing them.
    botoes();
}

// Recomputes the three extra buttons from m_ordem and the base state. Nothing calls it
// automatically, so a method that changes either value must call it afterwards.
void TF_CheqDev::botoes()
{
    // Settling and reopening act on the stored record, so they need both a key and a form that is
    // not being edited. With m_ordem 15 they are enabled in Navegando and disabled in Editando.
    const bool mostrado = m_ordem > 0 && estado() == EstadoCadastro::Navegando;
    BtnBaixar->setEnabled(mostrado);
    BtnCancBaixa->setEnabled(mostrado);
    BtnBuscarCheque->setEnabled(estado() == EstadoCadastro::Editando);
}

// Builds the record to save from the text on the screen. The status is left out: it is shown by
// carregar but not collected here, so typing can't change it through this record.
ChequeDevolvido TF_CheqDev::chequeDigitado() const
{
    ChequeDevolvido c;
    c.ordem = m_ordem;
    c.codigoCliente = texto(QStringLiteral("C_CodCliente"));
    c.banco = texto(QStringLiteral("C_NrBanco"));
    c.agencia = texto(QStringLiteral("C_Agencia"));
    c.conta = texto(QStringLiteral("C_Conta"));
    c.numero = texto(QStringLiteral("C_NrCheque"));
    c.emitente = texto(QStringLiteral("C_Emitente"));
    c.cpfCnpj = texto(QStringLiteral("C_CPF_CGC"));
    c.fone = texto(QStringLiteral("C_Fone"));
    // A value that can't be read becomes a default Decimal instead of stopping here; whether the
    // record is acceptable is decided by Grava_Cheque_Devolvido.
    c.valor = lerNumero(Limpa_Valor_Monetario(texto(QStringLiteral("C_Valor")))).value_or(Decimal());
    c.observacao = texto(QStringLiteral("C_Obs"));
    c.devolucao = lerData(texto(QStringLiteral("C_DataDev"))).value_or(QDate());
    // The date on the screen wins, and the one copied from a post-dated cheque is used when the
    // field holds no readable date. If 05/03/2024 was copied and the field is then blanked,
    // 05/03/2024 is still sent; with nothing copied the result is a null date.
    c.baixa = lerData(texto(QStringLiteral("C_DataBaixa"))).value_or(m_baixaCopiada);
    return c;
}

// Shows a stored cheque, or empties the form when the key is zero, negative or not found. Fields,
// key and copied date are reset before the read, so a failed read can't leave the previous
// cheque's key behind for a later delete or settlement.
void TF_CheqDev::carregar(qint64 ordem)
{
    LimpaCampos();
    m_ordem = 0;
    m_baixaCopiada = {};
    // The database is not asked for keys of zero or below; carregar(0) is how the form is emptied
    // after a deletion.
    const std::optional<ChequeDevolvido> c = ordem > 0 ? Le_Cheque_Devolvido(ordem) : std::nullopt;
    if (!c) {
        definirEstado(EstadoCadastro::Ocioso);
        botoes();
        return;
    }
    // Set only once the record has been found, since the other handlers take a positive m_ordem to
    // mean that a stored cheque is on the screen.
    m_ordem = ordem;
    definirTexto(QStringLiteral("C_Ordem"), QString::number(ordem));
    definirTexto(QStringLiteral("C_CodCliente"), c->codigoCliente);
    definirTexto(QStringLiteral("C_NrBanco"), c->banco);
    definirTexto(QStringLiteral("C_Agencia"), c->agencia);
    definirTexto(QStringLiteral("C_Conta"), c->conta);
    definirTexto(QStringLiteral("C_NrCheque"), c->numero);
    definirTexto(QStringLiteral("C_Emitente"), c->emitente);
    definirTexto(QStringLiteral("C_CPF_CGC"), c->cpfCnpj);
    definirTexto(QStringLiteral("C_Fone"), c->fone);
    definirTexto(QStringLiteral("C_Valor"), formatarComMascara(c->valor, QStringLiteral(",0.00")));
    definirTexto(QStringLiteral("C_Obs"), c->observacao);
    definirTexto(QStringLiteral("C_DataDev"), textoData(c->devolucao));
    definirTexto(QStringLiteral("C_DataBaixa"), textoData(c->baixa));
    definirTexto(QStringLiteral("C_Status"), c->situacao);
    definirEstado(EstadoCadastro::Navegando);
    // Follows definirEstado, and runs only on the path where a record was found. Callers that may
    // end on the empty path call HabilitaEdit themselves.
    HabilitaEdit(QStringLiteral("D"));
    botoes();
}

void TF_CheqDev::BtnNovoClick()
{
    // Tested before anything is reset, so a user without the right keeps the cheque that was on
    // the screen.
    if (!direito(ComandoCadastro::Novo))
        return;
    // A zero key is what makes chequeDigitado describe a new cheque instead of overwriting the one
    // shown before.
    m_ordem = 0;
    m_baixaCopiada = {};
    TF_CadastroPadrao::BtnNovoClick();
    // The starting values are written after the base handler, so that they are the last thing put
    // in the fields.
    definirTexto(QStringLiteral("C_Valor"), QStringLiteral("0,00"));
    definirTexto(QStringLiteral("C_DataDev"), Data_Caixa());
    botoes();
    focarNoInicio(QStringLiteral("C_CodCliente"));
}

void TF_CheqDev::BtnEditarClick()
{
    if (m_ordem <= 0 || !direito(ComandoCadastro::Alterar))
        return;
    // A status beginning with Q marks a settled cheque, which has to be reopened through
    // BtnCancBaixaClick before it can be edited.
    if (texto(QStringLiteral("C_Status")).startsWith(QLatin1Char('Q'))) {
        ExibeMsg(QStringLiteral("O cheque já foi baixado. Impossível Editar."), QStringLiteral("ERRO BAIXA CHEQUE"), MsgErro);
        return;
    }
    TF_CadastroPadrao::BtnEditarClick();
    botoes();
    focarNoInicio(QStringLiteral("C_CPF_CGC"));
}

void TF_CheqDev::BtnGravarClick()
{
    if (estado() != EstadoCadastro::Editando)
        return;
    const ResultadoChequeDevolvido r = Grava_Cheque_Devolvido(chequeDigitado());
    // A key of zero or below means nothing was saved. The form then stays in editing with the
    // typed values, and the cursor goes to the field at fault if its name is in the table below.
    if (r.ordem <= 0) {
        static const QHash<QString, QString> controles { { QStringLiteral("CLIENTE"), QStringLiteral("C_CodCliente") },
            { QStringLiteral("BANCO"), QStringLiteral("C_NrBanco") }, { QStringLiteral("CPF_CGC"), QStringLiteral("C_CPF_CGC") },
            { QStringLiteral("DEVOLUCAO"), QStringLiteral("C_DataDev") } };
        if (controles.contains(r.campo))
            focarNoInicio(controles.value(r.campo));
        return;
    }
    HabilitaEdit(QStringLiteral("D"));
    // Reads the cheque back by the returned key, which for a new cheque is the first time m_ordem
    // becomes positive.
    carregar(r.ordem);
}

void TF_CheqDev::BtnCancelarClick()
{
    // When a new cheque is cancelled m_ordem is 0 and carregar returns before its own HabilitaEdit
    // call, so this one covers that case.
    HabilitaEdit(QStringLiteral("D"));
    carregar(m_ordem);
    // Undoes what botoes() has just enabled inside carregar, so these lines must stay after it.
    // The two buttons come back the next time botoes() runs with a stored cheque shown.
    BtnBaixar->setEnabled(false);
    BtnCancBaixa->setEnabled(false);
}

void TF_CheqDev::BtnExcluirClick()
{
    // The tests run from left to right: without a key or the right, the delete is never attempted,
    // and the form is emptied only if the delete succeeded.
    if (m_ordem > 0 && direito(ComandoCadastro::Excluir) && Exclui_Cheque_Devolvido(m_ordem))
        carregar(0);
}

void TF_CheqDev::BtnConsultarClick()
{
    if (!direito(ComandoCadastro::Consultar))
        return;
    TF_Cons_CheqDev consulta(this);
    if (consulta.exec() == QDialog::Accepted && consulta.ordemEscolhida() > 0) {
        HabilitaEdit(QStringLiteral("D"));
        carregar(consulta.ordemEscolhida());
    }
}

void TF_CheqDev::BtnBaixarClick()
{
    if (m_ordem <= 0 || !Verifica_Acesso(QStringLiteral("CDV_BX"), true))
        return;
    if (texto(QStringLiteral("C_Status")) == QLatin1String("Q")) {
        ExibeMsg(QStringLiteral("O cheque já foi baixado. Impossível baixa novamente."), QStringLiteral("ERRO BAIXA CHEQUE"),
            MsgErro);
        return;
    }
    QString resposta;
    Exibe_DialogoBox(QStringLiteral("Baixa de cheque"), QStringLiteral("Data baixa"), {}, 10,
        QStringLiteral("99/99/9999"), false, false, {}, resposta);
    // An answer that is not a date reaches the call as a null QDate. The form is reloaded only on
    // success, which brings in the new status and date.
    if (Baixa_Cheque_Devolvido(m_ordem, lerData(resposta).value_or(QDate())))
        carregar(m_ordem);
}

void TF_CheqDev::BtnCancBaixaClick()
{
    if (m_ordem > 0 && Verifica_Acesso(QStringLiteral("CDV_CAN_BX"), true) && Cancela_Baixa_Cheque_Devolvido(m_ordem))
        carregar(m_ordem);
}

void TF_CheqDev::BtnBuscarChequeClick()
{
    // The copy overwrites fields on the screen, so it is allowed only while a cheque is being
    // edited.
    if (estado() != EstadoCadastro::Editando || !Verifica_Acesso(QStringLiteral("CPRE_CONS"), true))
        return;
    TF_Cons_CheqPre consulta(this);
    if (consulta.exec() != QDialog::Accepted)
        return;
    const std::optional<LinhaChequePre> escolhido = consulta.escolhido();
    if (!escolhido)
        return;
    // From here the copy only fills the screen; nothing is stored until BtnGravarClick. The return
    // date and the status are not touched, so a new cheque keeps the cash date given by
    // BtnNovoClick.
    const ChequeDevolvido c = Copia_De_Cheque_Pre(*escolhido);
    definirTexto(QStringLiteral("C_NrBanco"), c.banco);
    definirTexto(QStringLiteral("C_Agencia"), c.agencia);
    definirTexto(QStringLiteral("C_Conta"), c.conta);
    definirTexto(QStringLiteral("C_NrCheque"), c.numero);
    definirTexto(QStringLiteral("C_CPF_CGC"), c.cpfCnpj);
    definirTexto(QStringLiteral("C_Valor"), formatarComMascara(c.valor, QStringLiteral(",0.00")));
    definirTexto(QStringLiteral("C_Emitente"), c.emitente);
    definirTexto(QStringLiteral("C_Fone"), c.fone);
    definirTexto(QStringLiteral("C_DataBaixa"), textoData(c.baixa));
    definirTexto(QStringLiteral("C_CodCliente"), c.codigoCliente);
    definirTexto(QStringLiteral("C_Obs"), c.observacao);
    // Kept apart from the field as the fallback used by chequeDigitado. It lasts until carregar or
    // BtnNovoClick clears it, so it can't pass to another cheque.
    m_baixaCopiada = c.baixa;
    focarNoInicio(QStringLiteral("C_CPF_CGC"));
}

} // namespace pellurix
