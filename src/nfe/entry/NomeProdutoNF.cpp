/*
 * Guards, warns about and carries out the renaming of a registered product from an item's row. The
 * screen first asks whether the panel may open, reports each change of the text while it is typed,
 * and then confirms. The return value of the confirmation says whether the panel closes, not
 * whether the name changed.
 */
#include "nfe/entry/NomeProdutoNF.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Utf8.h"

namespace pellurix::nfe {

namespace {
const char* const kTitulo = "Alterar Nome do Produto";

bool linhaValida(const NotaEntrada& nota, int linha)
{
    return linha >= 0 && linha < nota.itens.size();
}
} // namespace

bool Pode_Alterar_Nome_Produto(const NotaEntrada& nota, int linha)
{
    // A note without items is refused silently; a missing row or name gets a message, and the
    // access right is asked for last.
    if (nota.itens.isEmpty())
        return false;
    if (!linhaValida(nota, linha) || nota.itens.at(linha).NOME.trimmed().isEmpty()) {
        ExibeMsg(t("Selecione um Item da NF para alteração do nome."), t(kTitulo), MsgInformacao);
        return false;
    }
    return Verifica_Acesso(QStringLiteral("PRO_EDIT"), true);
}

void Nome_Produto_Digitado(const NotaEntrada& nota, int linha, const QString& novo, bool& avisar)
{
    // The cheap tests come first, so the product is queried only for a text of 61 characters or
    // more that has not been warned about.
    if (!avisar || novo.size() <= 60 || !linhaValida(nota, linha))
        return;
    // The point becomes a comma so that "5.933" and "5,933" both match below.
    const QString cfop = MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"),
        nota.itens.at(linha).CODIGO, QStringLiteral("CFOP_PADRAO_PARA_DENTRO"))
                             .trimmed()
                             .replace(QLatin1Char('.'), QLatin1Char(','));
    if (cfop == QLatin1String("5,933"))
        return;
    ExibeMsg(
        t("Você está informando mais que 60 caracteres para o nome do produto.||A SEFAZ e o sistema aceitam até 120 "
          "caracteres, mas é recomendável|manter no máximo 60 para melhor visualização em telas e relatórios."),
        t("Nome do Produto/Serviço"), MsgInformacao);
    avisar = false;
}

bool Confirma_Nome_Produto(NotaEntrada& nota, int linha, const QString& novo)
{
    // Trimmed before the cut, so leading spaces do not use up the 120 characters.
    const QString nome = novo.trimmed().toUpper().left(120);
    if (nome.isEmpty() || !linhaValida(nota, linha))
        return true;
    ItemNF& item = nota.itens[linha];
    const QString antigo = item.NOME;
    // The new name is already in upper case, so "Parafuso" retyped as it stands counts as a change
    // to "PARAFUSO".
    if (nome == antigo.trimmed()) {
        ExibeMsg(t("Não houve alteração no nome."), t(kTitulo), MsgInformacao);
        return false;
    }
    if (ExibeMsg(t("Confirma a alteração do nome do produto?"), t(kTitulo), MsgPergunta) != RespSim)
        return true;
    try {
        UnidadeDeTrabalho unidade(t("Vai alterar nome do produto pela NF-e"));
        // The audit line is cut at 200 characters, and the old name comes first; with two long
        // names the end of the new one is lost.
        Auditoria_Sistema(QStringLiteral("A"),
            (t("ALTEROU NOME PROD PELA NF, PR. ") + antigo + t(", NOVO NOME=") + nome).left(200), unidade);
        AlteraRegistro(QStringLiteral("PRODUTOS"), QStringLiteral("NOME"), nome,
            Condicao(QStringLiteral("where CODIGO = ?"), { item.CODIGO }), unidade);
        unidade.commit(t("ALTEROU NOME DO PRODUTO PELA NF-E"));
        // The row takes the name after the commit, so a failed save leaves it showing the old one.
        // The panel closes in both cases.
        item.NOME = nome;
    } catch (const std::exception& erro) {
        ExibeMsg(t("Ocorreu um erro ao alterar nome do produto.|Informe a mensagem ao suporte:||") + textoDoErro(erro),
            t(kTitulo), MsgErro);
    }
    return true;
}

} // namespace pellurix::nfe
