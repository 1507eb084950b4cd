/*
 * Stops a sale for the buyer's open returned cheques until the user accepts them. The cheques are
 * counted and summed once by document and once by client code; when either count is above zero one
 * question is asked, and a "Sim" hands the decision to the access check, whose answer is returned.
 */
#include "shared/caixa/ChequesDevolvidos.h"

#include "shared/core/Decimal.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

struct Devolvidos {
    int quantidade = 0;
    Decimal total;
};

// `coluna` is joined into the SQL text, so it must be a fixed column name from the code; only
// `valor` is bound.
Devolvidos abertosPor(const char* coluna, const QVariant& valor)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select count(*), sum(VALOR) from CHEQ_DEV where SITUACAO = 'A' and ")
            + QString::fromLatin1(coluna) + QStringLiteral(" = ?"),
        { valor });
    Devolvidos d;
    // The aggregate gives one row even without cheques, with count 0 and a null sum, so the total
    // means something only when the count is above zero.
    if (q.next()) {
        d.quantidade = q.value(0).toInt();
        d.total = decimalDoCampo(q, 1);
    }
    return d;
}

} // namespace

bool Verifica_Cheques_Devolvidos(const QString& cpfCnpj, const QString& codigoCliente)
{
    const QString documento = cpfCnpj.trimmed();
    bool codigoValido = false;
    const qint64 codigo = codigoCliente.trimmed().toLongLong(&codigoValido);
    const Devolvidos porDocumento
        = Somente_Digitos(documento).isEmpty() ? Devolvidos {} : abertosPor("CPF_CGC", documento);
    const Devolvidos porCliente = codigoValido ? abertosPor("CODIGO_CLIENTE", codigo) : Devolvidos {};
    if (porDocumento.quantidade == 0 && porCliente.quantidade == 0)
        return true;

    QString linha;
    Devolvidos achados;
    // The document wins and the two results are not added, since one cheque may be in both: 2
    // under the document and 3 under the client code are told as 2.
    if (porDocumento.quantidade > 0) {
        linha = QStringLiteral("para o emitente de CPF/CNPJ: ") + documento;
        achados = porDocumento;
    } else {
        const QString nome = MostraCampo_Txt(QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"),
            QString::number(codigo), QStringLiteral("NOME"));
        linha = QStringLiteral("para o cliente: ") + nome.left(30);
        achados = porCliente;
    }
    const QString texto = QStringLiteral("Foi(am) encontrado(s) ") + QString::number(achados.quantidade)
        + QStringLiteral(" cheque(s) devolvido(s),") + QStringLiteral("|") + linha + QStringLiteral(" no total de ")
        + formatarComMascara(achados.total, QStringLiteral("###0.00")) + QStringLiteral(" . ") + QStringLiteral("|")
        + QStringLiteral("Deseja continuar assim mesmo ?");
    if (ExibeMsg(texto, QStringLiteral("CHEQUES DEVOLVIDOS"), MsgPergunta) != RespSim)
        return false;
    return Verifica_Acesso(QStringLiteral("PED_CHQ_DEV_A"), true);
}

} // namespace pellurix
