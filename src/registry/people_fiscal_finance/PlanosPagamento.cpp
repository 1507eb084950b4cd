/*
 * Declares the payment-plan register and the rules tied to its standard plans. The definition
 * hands the generic register three kinds of hook: validar judges the fields, abreviaturaPadrao
 * completes the row on insert and update, and a delete hook removes the commissions that refer to
 * the plan. The writing hooks work through the transaction they receive and leave the commit to
 * its owner. Plano_Padrao and Aviso_Excluir_Plano are not wired into the definition; they serve
 * the code that starts a deletion.
 */
#include "registry/people_fiscal_finance/PlanosPagamento.h"

#include "shared/cadastro/CampoDeclarado.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"

namespace pellurix {

namespace {
using cadastro::campo;

// An abbreviation left empty is the plan's code, on insert (when the code is known) and on update.
void abreviaturaPadrao(const RegistroCadastro& r, TDescTransacao& transacao)
{
    // Blanks alone count as empty; an abbreviation the user typed is left untouched.
    if (!r.value(QStringLiteral("ABREVIATURA")).trimmed().isEmpty())
        return;
    const QString codigo = r.value(QStringLiteral("CODIGO_PLANO")).trimmed();
    // The default is written straight to the table, since the record is read-only here. Using the
    // caller's transaction keeps it together with the plan: a rollback undoes both.
    AlteraRegistro(QStringLiteral("PLANOS_PG"), QStringLiteral("ABREVIATURA"), codigo,
        Condicao(QStringLiteral("where CODIGO_PLANO = ?"), { codigo.toLongLong() }), transacao);
}

// Returns the first problem found, in the order minimum value, payment forms, index, name; nothing
// means the plan may be saved. The flag for insertion matters just for the code quoted in the
// index message.
std::optional<Aviso> validar(const RegistroCadastro& r, bool inserindo)
{
    // The test is for blank text, so a typed 0 is accepted as a minimum.
    if (r.value(QStringLiteral("VALOR_MINIMO")).trimmed().isEmpty())
        return Aviso { QStringLiteral("O valor mínimo deve ser preenchido.|Digite o valor."),
            QStringLiteral("ERRO VALOR MÍNIMO"), 3, QStringLiteral("C_VrMinimo") };
    // Cheque and duplicate exclude each other, but neither is required: both may be off.
    if (r.value(QStringLiteral("CHEQUES_PRE")) == QLatin1String("S")
        && r.value(QStringLiteral("DUPLICATAS")) == QLatin1String("S"))
        return Aviso { QStringLiteral("Impossível gravar todas as formas de pagamento.||Apenas uma forma de pagamento "
                                      "deve ser marcada.|Opções marcadas: Exigir preenchimento de cheque e Exigir "
                                      "preenchimento de duplicata."),
            QStringLiteral("ERRO ÍTENS A SER EXIGIDO PREENCHIMENTO"), 3, QStringLiteral("C_Duplic") };
    if (r.value(QStringLiteral("INDICE_ECF")).trimmed().isEmpty()) {
        // The message suggests the plan's own code as the index. A new plan has none yet, so the
        // highest stored code plus 1 is quoted: with 12 as the highest, the text says 13. The
        // number is used for the wording and is not reserved here.
        const QString codigo = inserindo
            ? QString::number(
                MostraCampo_Max(QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO")).toLongLong() + 1)
            : r.value(QStringLiteral("CODIGO_PLANO")).trimmed();
        return Aviso { QStringLiteral("Campo índice não pode ficar em branco, você até pode informar o mesmo código do "
                                      "plano que é ")
                + codigo
                + QStringLiteral(" ou zero , más se sua impressora fiscal (ECF) for da marca \"Epson\", então este "
                                 "campo deve ser preenchido de acordo com o índice que consta na leitura X do ECF."),
            QStringLiteral("ERRO ÍNDICE ECF"), 3, QStringLiteral("C_IndiceECF") };
    }
    if (r.value(QStringLiteral("NOME_PLANO_JUNTO_AO_ECF")).trimmed().isEmpty())
        return Aviso { QStringLiteral("Campo Nome plano junto ao ECF/TEF não pode ficar em branco, Deve ser preenchido "
                                      "de acordo com os meios de pagamento que consta na leitura X do ECF.|Caso não "
                                      "possua ECF preencha conforme natureza do plano."),
            QStringLiteral("ERRO NOME PLANO JUNTO AO ECF"), 3, QStringLiteral("C_NomePlanoJuntoECF") };
    return std::nullopt;
}
} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. The longest entries, such as "PROMISSORIA", have 11 characters, the width declared
// for NATUREZA; a longer one needs a wider field.
const QStringList& Naturezas_Plano()
{
    static const QStringList naturezas { QStringLiteral("DINHEIRO"), QStringLiteral("CHEQ VISTA"),
        QStringLiteral("CARTAO DEB"), QStringLiteral("TICKET"), QStringLiteral("ACUMULATIVO"), QStringLiteral("BOLETO"),
        QStringLiteral("CHEQ PRE"), QStringLiteral("CARTAO CRE"), QStringLiteral("PROMISSORIA"),
        QStringLiteral("CARNE"), QStringLiteral("CHQ C/CONS."), QStringLiteral("PIX"), QStringLiteral("OUTROS"),
        QString() };
    return naturezas;
}

// Plan 8 depends on its nature: "8" with "BOLETO" is standard, "8" with "PIX" is not, and "9" is
// not whatever its nature. Text that is not a number converts to 0 and therefore counts as
// standard.
bool Plano_Padrao(const QString& codigo, const QString& natureza)
{
    const qint64 plano = codigo.trimmed().toLongLong();
    return plano <= 7 || (plano == 8 && natureza.trimmed() == QLatin1String("BOLETO"));
}

// The warning describes what the excluirDependentes hook does, so the two must change together.
QString Aviso_Excluir_Plano()
{
    return QStringLiteral("Atenção ! |Caso essa operação seja confirmada será excluido automáticamente o plano de "
                          "comissão do cadastro de funcinário para este plano de pagamento.");
}

DefinicaoCadastro Cadastro_PlanosDePagamentos()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_PlanosDePagamentos");
    d.formulario = QStringLiteral("F_PlanosDePagamentos");
    d.titulo = QStringLiteral("Cadastro de planos de pagamento (F_PlanosDePagamentos)");
    d.tabela = QStringLiteral("PLANOS_PG");
    d.colunaChave = QStringLiteral("CODIGO_PLANO");
    d.chave = campo("CODIGO_PLANO", "C_Cod", "Código", TipoCampo::Inteiro, 10);
    CampoCadastro natureza = campo("NATUREZA", "C_Natureza", "Natureza", TipoCampo::Lista, 11);
    // The screen offers the same list that Naturezas_Plano returns; "BOLETO" there must keep the
    // spelling that Plano_Padrao compares with.
    natureza.opcoes = Naturezas_Plano();
    // Insert order of the columns.
    d.campos = { campo("NOME", "C_Nome", "Plano de pagamento", TipoCampo::Maiusculo, 30),
        campo("VALOR_MINIMO", "C_VrMinimo", "Valor mínimo", TipoCampo::Decimal, 18),
        campo("EXIGIR_CAD_CLIENTE", "C_ExigirCCli", "Exigir cadastro do cliente na venda utilizando este plano ",
            TipoCampo::SimNao, 1),
        campo("CHEQUES_PRE", "C_ChPre", "Exigir preenchimento de cheque pré-datado na venda utilizando este plano",
            TipoCampo::SimNao, 1),
        campo("DUPLICATAS", "C_Duplic", "Exigir preenchimento de duplicata na venda utilizando este plano (A prazo)",
            TipoCampo::SimNao, 1),
        campo("IMPRIMIR_PLANO", "C_ImprPlano", "Imprimir este plano de pagamento na venda", TipoCampo::SimNao, 1),
        natureza, campo("ABREVIATURA", "C_Abrev", "Abreviatura pedido", TipoCampo::Texto, 10),
        campo("NOME_PLANO_JUNTO_AO_ECF", "C_NomePlanoJuntoECF", "Nome plano junto ao ECF/TEF", TipoCampo::Texto, 20),
        campo("INDICE_ECF", "C_IndiceECF", "Índice do ECF (Epson / Egin SCF 1E)", TipoCampo::Texto, 5),
        campo("OBS", "edtObs", "Obs", TipoCampo::Memo, 300) };
    d.colunaNome = QStringLiteral("NOME");
    d.prefixoDireitos = QStringLiteral("PPG");
    d.consulta = QStringLiteral("TF_Cons_PlanosDePagamentos");
    d.prefixoConsulta = QStringLiteral("TabPlanos_PgCons");
    d.entidadeAuditoria = QStringLiteral("PLANOS DE PAGAMENTO");
    // Matched by position: the two empty entries hold the places of texts this register does not
    // have.
    d.textos = { {}, {}, QStringLiteral("O nome do plano de pagamento deve ser preenchido.|Digite o nome."),
        QStringLiteral("ERRO NOME DO PLANO"), QStringLiteral("ERRO GRAVAR PLANO DE PAGAMENTO"),
        QStringLiteral("Deseja realmente excluir planos de pagamentos "), QStringLiteral("EXCLUIR PLANO DE PAGAMENTO"),
        QStringLiteral("ERRO EXCLUIR PLANO DE PAGAMENTO") };
    d.validarDepoisDoNome = validar;
    // The new plan is told after the commit: no employee has a commission for it yet.
    d.aoIncluir = [](const RegistroCadastro& r, TDescTransacao& transacao) -> std::optional<Aviso> {
        // The abbreviation is completed first, inside the transaction; the notice is just
        // returned, for the caller to show.
        abreviaturaPadrao(r, transacao);
        return Aviso { QStringLiteral("Atenção ! |O plano de pagamento que está sendo incluido está zerado no plano de "
                                      "comissão do(s) funcionário(s) é necessário editar o(s) funcionário(s) e "
                                      "atualizar a comissão deste novo plano de pagamento no cadastro de funcionário "
                                      "guia Comissão/Premiação."),
            QStringLiteral("AVISO AO OPERADOR DO SISTEMA"), 2, {} };
    };
    // The same default applies on update, so clearing the abbreviation of a stored plan brings its
    // code back. Unlike the insert hook, this one has no notice to return.
    d.aoAlterar = abreviaturaPadrao;
    // Removes the commission rows that point to the plan, in the transaction received, so that
    // they do not outlive it and come back if the deletion is rolled back.
    d.excluirDependentes = [](const RegistroCadastro& r, TDescTransacao& transacao) {
        ExcluiRegistro(QStringLiteral("FUNCIONA_COMISSAO"),
            Condicao(
                QStringLiteral("where CODIGO_PLANO_PG = ?"), { r.value(QStringLiteral("CODIGO_PLANO")).toLongLong() }),
            transacao);
    };
    return d;
}

} // namespace pellurix
