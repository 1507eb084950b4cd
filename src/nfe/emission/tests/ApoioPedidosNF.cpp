/*
 * Writes complete sales documents straight into the tables and replaces the consultation forms
 * with a picker that needs no screen. A test registers the picker, names a document in the shared
 * choice, and the code under test then opens a consultation and reads that document's fields from
 * it. The choice is one object for the whole process, so registration empties it and a test must
 * fill it afterwards.
 */
#include "nfe/emission/tests/ApoioPedidosNF.h"

#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "shared/consultas/Consultas.h"
#include "shared/consultas/ConsultasRoteirizadas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/vendas/SelecaoDocumento.h"

namespace pellurix::nfe {

namespace {
// Stands in for a consultation form: it keeps no state and answers from the shared choice at the
// moment it is asked.
class ConsultaQueEscolhe : public FormularioConsulta {
public:
    void ajustar(const QVariantMap&) override { }
    int executar() override
    {
        // An empty key means the user closed the form, so the result is a cancel and the chosen
        // flag is left untouched.
        if (documentoEscolhidoTeste().chave.isEmpty())
            return ResultadoCancelar;
        escolhaDocumento().bDocumentoEscolhido = true;
        return ResultadoOK;
    }
    QVariant campo(const QString& nome) const override
    {
        const DocumentoEscolhidoTeste& escolhido = documentoEscolhidoTeste();
        // Matching on the ending lets a name with a prefix, such as VEN_BASIC.TIPO_DOC, find the
        // same value as the bare column. A name that matches none of the three gives an empty
        // string.
        if (nome.endsWith(QLatin1String("TIPO_DOC")))
            return escolhido.tipo;
        if (nome.endsWith(QLatin1String("NR_PED_ORC_OS")))
            return escolhido.numero;
        if (nome.endsWith(QLatin1String("CHAVE_TABELA")))
            return escolhido.chave;
        return QString();
    }
};
} // namespace

DocumentoEscolhidoTeste& documentoEscolhidoTeste()
{
    // Created on first use and kept until the process ends, so a value set by one test survives
    // into the next unless it is reset.
    static DocumentoEscolhidoTeste documento;
    return documento;
}

void registrarConsultasQueEscolhem(ConsultasRoteirizadas& consultas)
{
    documentoEscolhidoTeste() = {};
    // Both form names get the same class, made anew by the factory at each opening.
    for (const char* formulario : { "TF_Cons_VenOrca", "TF_Cons_VenOS" })
        registrarFormularioConsulta(QLatin1String(formulario), [] { return std::make_unique<ConsultaQueEscolhe>(); });
    consultas.abrirFormulariosRegistrados();
}

void gravarPedidoTeste(const PedidoTeste& p)
{
    UnidadeDeTrabalho u;
    // Sum of quantity times unit price, before the discounts and surcharge stored in the header: 2
    // × 10 and 1 × 30 give 50.
    Decimal total;
    for (const ItemPedidoTeste& i : p.itens)
        total = total + d(i.qtde) * d(i.unitario);
    // The document number is the type followed by the key, so PED with key 15 becomes PED15. An
    // empty vinculo stores NULL in both link columns, otherwise the type NF goes with it.
    Executa_SQL_Comando(
        QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, "
                       "CODIGO_VENDEDOR, DESCONTO_PERCENT, DESCONTO_VALOR, ACRESC_W15, CANCELADO, VINCULO_TIPO_DOC, "
                       "VINCULO_DOC, DATA_EMISSAO, NR_CUPOM_FISCAL) VALUES (?, ?, ?, 1, 1, 3, ?, ?, ?, ?, ?, ?, "
                       "'2026-12-01', '000123')"),
        u,
        { p.chave, QString::fromLatin1(p.tipo), QStringLiteral("%1%2").arg(QLatin1String(p.tipo)).arg(p.chave),
            QVariant::fromValue(d(p.descPerc)), QVariant::fromValue(d(p.descVr)), QVariant::fromValue(d(p.acrescimo)),
            QString::fromLatin1(p.cancelado), p.vinculo.isEmpty() ? QVariant() : QVariant(QStringLiteral("NF")),
            p.vinculo.isEmpty() ? QVariant() : QVariant(p.vinculo) });
    int ordem = 0;
    for (const ItemPedidoTeste& i : p.itens) {
        const Decimal linha = d(i.qtde) * d(i.unitario);
        Executa_SQL_Comando(QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, "
                                           "VALOR_UNITARIO, VALOR_TOTAL) VALUES (?, ?, ?, ?, ?, ?)"),
            u,
            { p.chave, ++ordem, QString::fromLatin1(i.produto), QVariant::fromValue(d(i.qtde)),
                QVariant::fromValue(d(i.unitario)), QVariant::fromValue(linha) });
    }
    Executa_SQL_Comando(QStringLiteral("INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, ESTADO, CGC_CPF, INSC_EST_RG, "
                                       "ENDERECO, CIDADE) VALUES (?, 'CLIENTE DO PEDIDO', ?, '11222333000181', "
                                       "'07.123.456/001-23', 'RUA A', 'BRASILIA')"),
        u, { p.chave, QString::fromLatin1(p.uf) });
    // Plans are numbered from 1 again, independently of the items.
    ordem = 0;
    // A plan worth zero takes the items' total, so with several such plans each one would carry
    // the full amount.
    for (const PlanoPedidoTeste& plano : p.planos)
        Executa_SQL_Comando(QStringLiteral("INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, "
                                           "VALOR) VALUES (?, ?, ?, '2027-01-10', ?)"),
            u,
            { p.chave, ++ordem, plano.plano, QVariant::fromValue(d(plano.valor).isZero() ? total : d(plano.valor)) });
    // The receivable is open, for the full total, and its number starts with PED- whatever the
    // document type is.
    Executa_SQL_Comando(QStringLiteral("INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, SITUACAO, "
                                       "VALOR) VALUES (?, NEXT VALUE FOR GEN_DUP_REC_ORDEM, ?, 'A', ?)"),
        u, { QStringLiteral("PED-%1").arg(p.chave), p.chave, QVariant::fromValue(total) });
    // The single commit comes last, so the document becomes visible to other transactions with its
    // items, plans and receivable together.
    u.commit();
}

} // namespace pellurix::nfe
