/*
 * Lists cheques between two cheque numbers and two accounts, narrowed by their status. The
 * constructor creates the four range ends in one loop and fills them from the lowest and highest
 * values in the tables. Enter in an end checks its value with existe and opens the look-up through
 * consulta when no row has it. On output, atualiza wants all four ends filled and whole cheque
 * numbers, then loads linhasAtuais and picks the title from the same status.
 */
#include "reports/bank/forms/TF_DI_ChequesParaEmitir.h"

#include "finance/cash/ChequesImprimir.h"
#include "reports/bank/ConsultasBancarias.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix::relatorios {
namespace {

// One end of a range as the constructor's loop needs it. The cheque flag picks the table searched,
// the look-up opened and whether the text is padded first.
struct PontaFaixa {
    const char* rotulo;
    const char* edit;
    const char* botao;
    bool cheque; // cheque number or account
};

// Whether the text names a row: the cheque number (already padded) or the account.
bool existe(bool cheque, const QString& texto)
{
    // Only the presence of a row matters, hence the constant in the select. The text is bound to
    // the placeholder and compared for equality, so a cheque number has to be in its stored form
    // already.
    const LinhasRelatorio l = Le_Linhas({ cheque ? QStringLiteral("select 1 from CH_IMP where NUMERO_CHEQUE = ?")
                                                 : QStringLiteral("select 1 from CTA_BAN where NUMERO_CONTA = ?"),
        { texto } });
    return !l.vazia();
}

// Opens the cheque or the account look-up and writes the choice into the edit. Any result other
// than ResultadoOK leaves the edit as it was.
void consulta(bool cheque, QLineEdit* edit)
{
    // The same name asks for the field and reads it back from the answer, so both uses have to
    // share this one string.
    const QString campo
        = cheque ? QStringLiteral("TabCh_ImpConsNUMERO_CHEQUE") : QStringLiteral("TabCta_BanConsNUMERO_CONTA");
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta {
        cheque ? QStringLiteral("TF_Cons_ChequesParaEmitir") : QStringLiteral("TF_Cons_ContasBancarias"), {},
        { campo } });
    if (r.resultado == ResultadoOK)
        edit->setText(r.campos.value(campo).toString().trimmed());
}

} // namespace

TF_DI_ChequesParaEmitir::TF_DI_ChequesParaEmitir(QWidget* pai)
    : TelaRelatorio(QStringLiteral("F_DI_ChequesParaEmitir"), QStringLiteral("Listar cheques a emitir"),
        QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    // The index is cast to StatusChequeEmitir in atualiza: 0 issued, 1 to issue, 2 all. The
    // captions have to keep the order of that enum.
    C_Tipo = new GrupoOpcoes(QStringLiteral("C_Tipo"), QStringLiteral(" Tipo "),
        { QStringLiteral("&Cheques emitido"), QStringLiteral("Cheque a &emitir"), QStringLiteral("&Todos") }, this);
    C_Tipo->escolhe(2);
    filtros->addWidget(C_Tipo, 0, 0, 1, 3);
    const PontaFaixa pontas[] = { { "Nr cheque inicial", "C_Cheque", "BtnCheque", true },
        { "Nr cheque final", "C_ChequeFinal", "BtnChequeFinal", true },
        { "Conta inicial", "C_Conta", "BtnConta", false }, { "Conta final", "C_ContaFinal", "BtnContaFinal", false } };
    // Runs parallel to pontas: entry i receives the edit built from pontas[i]. A change of order
    // in one list alone would put, say, an account edit into a cheque member.
    QLineEdit** edits[] = { &C_Cheque, &C_ChequeFinal, &C_Conta, &C_ContaFinal };
    for (int i = 0; i < 4; ++i) {
        const PontaFaixa p = pontas[i];
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(p.edit));
        *edits[i] = edit;
        auto* botao = new QPushButton(QStringLiteral("..."), this);
        botao->setObjectName(QString::fromLatin1(p.botao));
        // The button never takes the focus, so a click on it leaves the focus in the edit and Tab
        // passes it by.
        botao->setFocusPolicy(Qt::NoFocus);
        filtros->addWidget(new QLabel(QString::fromUtf8(p.rotulo), this), i + 1, 0);
        filtros->addWidget(edit, i + 1, 1);
        filtros->addWidget(botao, i + 1, 2);
        connect(botao, &QPushButton::clicked, this, [cheque = p.cheque, edit] { consulta(cheque, edit); });
        aoEnterNoCampo(edit, [cheque = p.cheque, edit] {
            // Padding comes before the search because existe compares with the stored text. When
            // the number cannot be converted, the text stays as typed and the search goes on with
            // it.
            if (cheque)
                edit->setText(Numero_Cheque_12(edit->text()).value_or(edit->text()));
            if (!existe(cheque, edit->text()))
                consulta(cheque, edit);
        });
    }
    // Each range starts at the lowest and ends at the highest value of its column, so an untouched
    // dialog covers the whole span.
    C_Conta->setText(MostraCampo_Min(QStringLiteral("CTA_BAN"), QStringLiteral("NUMERO_CONTA")).trimmed());
    C_ContaFinal->setText(MostraCampo_Max(QStringLiteral("CTA_BAN"), QStringLiteral("NUMERO_CONTA")).trimmed());
    C_Cheque->setText(MostraCampo_Min(QStringLiteral("CH_IMP"), QStringLiteral("NUMERO_CHEQUE")).trimmed());
    C_ChequeFinal->setText(MostraCampo_Max(QStringLiteral("CH_IMP"), QStringLiteral("NUMERO_CHEQUE")).trimmed());
    listaLayouts(QStringLiteral("Listagem_cheques_a_emitir"));
    adicionaBotoes(QStringLiteral("Visualizar - F8"), QStringLiteral("Imprimir - F12"), QStringLiteral("Exportar"),
        QStringLiteral("Exp. PDF"), QStringLiteral("Fechar - ESC"));
}

std::optional<DadosLayout> TF_DI_ChequesParaEmitir::atualiza(SaidaRelatorio)
{
    const QString titulo = QStringLiteral("LISTAR CHEQUE A EMITIR");
    // Spaces alone count as blank. Whichever of the two ends is missing, the focus goes to the
    // first one.
    if (C_Cheque->text().trimmed().isEmpty() || C_ChequeFinal->text().trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("Preencha corretamente o cheque inicial e |o cheque final, para a emissão do relatório."),
            QStringLiteral("ERRO CHEQUE"), MsgErro);
        C_Cheque->setFocus();
        return std::nullopt;
    }
    if (C_Conta->text().trimmed().isEmpty() || C_ContaFinal->text().trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("Preencha corretamente a conta inicial e |a conta final, para a emissão do relatório."),
            QStringLiteral("ERRO NR. CONTA"), MsgErro);
        C_Conta->setFocus();
        return std::nullopt;
    }
    // Only the cheque numbers must be whole numbers; the accounts just have to be filled in. The
    // loop stops at the first number refused and puts the focus there.
    for (QLineEdit* numero : { C_Cheque, C_ChequeFinal })
        if (!Confere_Codigo_Inteiro(numero->text().trimmed(), numero == C_Cheque ? QStringLiteral("Nr cheque inicial")
                                                                               : QStringLiteral("Nr cheque final"))) {
            numero->setFocus();
            return std::nullopt;
        }
    // One value serves both the query and the title, which keeps the heading in step with the rows
    // listed.
    const auto status = static_cast<StatusChequeEmitir>(C_Tipo->indice());
    linhasAtuais = Le_Linhas(
        Consulta_Cheques_Emitir(C_Cheque->text(), C_ChequeFinal->text(), C_Conta->text(), C_ContaFinal->text(), status));
    if (linhasAtuais.vazia()) {
        ExibeMsg(QStringLiteral("Nenhum cheque foi encontrado."), titulo, MsgErro);
        return std::nullopt;
    }
    DadosLayout dados;
    dados.rotulos.insert(QStringLiteral("C_Titulo"), Titulo_Cheques_Emitir(status));
    return dados;
}

} // namespace pellurix::relatorios
