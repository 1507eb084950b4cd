/*
 * Takes out of the NF the items whose code is in neither the product nor the service register, and
 * tells the user which ones. The codes are gathered first and looked up in one call per register,
 * then the rows are split into kept and removed. Rows marked as services are kept without a
 * look-up.
 */
#include "nfe/entry/ItensSemCadastroNF.h"

#include "nfe/entry/UtilitariosItens.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Utf8.h"

#include <limits>

namespace pellurix::nfe {

namespace {

// The service register's codes are integers: only a code of digits can be one (a text would not convert).
QString codigoDeServico(const QString& codigo)
{
    bool numero = false;
    const qlonglong valor = codigo.toLongLong(&numero);
    // The number is written back without leading zeros, so "007" is looked up as "7". "12A", zero,
    // negatives and values above the 32-bit limit give an empty text.
    return numero && valor > 0 && valor <= std::numeric_limits<qint32>::max() ? QString::number(valor) : QString();
}

} // namespace

int Remove_Itens_Sem_Cadastro(NotaEntrada& nota)
{
    QStringList codigos;
    for (const ItemNF& item : nota.itens)
        if (!item.deServico)
            codigos << item.CODIGO.trimmed();
    if (codigos.isEmpty())
        return 0;
    const QHash<QString, QString> produtos
        = Valores_Por_Codigos(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), codigos);
    QStringList numericos;
    for (const QString& codigo : std::as_const(codigos))
        if (const QString servico = codigoDeServico(codigo); !servico.isEmpty())
            numericos << servico;
    // Products are searched by the trimmed text and services by the converted number, so the test
    // below must convert the code the same way.
    const QHash<QString, QString> servicos = Valores_Por_Codigos(
        QStringLiteral("SERVICOS"), QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), numericos);
    QStringList removidos;
    QList<ItemNF> mantidos;
    for (const ItemNF& item : std::as_const(nota.itens)) {
        const QString codigo = item.CODIGO.trimmed();
        if (item.deServico || produtos.contains(codigo) || servicos.contains(codigoDeServico(codigo)))
            mantidos << item;
        else
            removidos << (codigo.isEmpty() ? t("(sem código)") : codigo) + QStringLiteral(" - ") + item.NOME.trimmed();
    }
    // With nothing to remove, the NF is left untouched and no message appears.
    if (removidos.isEmpty())
        return 0;
    nota.itens = mantidos;
    // Silently dropping a typed line would change the NF's total behind the user's back.
    ExibeMsg(t("Os itens abaixo não existem no cadastro de produtos nem no de serviços e foram retirados da NF:||")
            + removidos.join(QLatin1Char('|')),
        t("ITENS SEM CADASTRO"), MsgInformacao);
    return int(removidos.size());
}

} // namespace pellurix::nfe
