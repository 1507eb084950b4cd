/*
 * Reads the settings of the item entry into one struct and keeps the switch for the product
 * look-up. The item settings come from the general configuration through two small readers, one
 * for text and one for S/N flags. The look-up switch lives in the workstation's own ini file,
 * where its reader and writer share section and key.
 */
#include "sales/orders/ConfigEntradaItens.h"

#include "shared/config/Configuracao.h"
#include "shared/ini/ArquivoIni.h"

namespace pellurix {

namespace {
QString txt(const char* chave)
{
    return Le_Config_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), false).trimmed();
}
bool sim(const char* chave)
{
    // Only a capital "S" turns a flag on; empty or other text leaves it off.
    return txt(chave) == QLatin1String("S");
}

const QString kSecaoGeral = QStringLiteral("GERAL");
const QString kChaveMantemConsulta = QStringLiteral("PEDIDO_FOCAR_ULTIMA_CONSULTA");
} // namespace

bool Le_Mantem_Consulta_Produtos()
{
    const QString valor = Le_Config_Ini(Arquivo_Ini_Maquina_Local(), kSecaoGeral, kChaveMantemConsulta);
    return valor.isEmpty() || valor == QLatin1String("S");
}

void Grava_Mantem_Consulta_Produtos(bool manter)
{
    Grava_Config_Ini(Arquivo_Ini_Maquina_Local(), kSecaoGeral, kChaveMantemConsulta,
        manter ? QStringLiteral("S") : QStringLiteral("N"));
}

ConfigEntradaItens Le_Config_Entrada_Itens()
{
    ConfigEntradaItens c;
    c.descontoClientePorGrupo = sim("Pedido-DescontoClientePorGrupo");
    c.sempreAtualizarPreco = sim("PEDIDO-SEMPRE_ATUALIZAR_PRECO_PRODUTO");
    c.outrasTabelasPreco = sim("PEDIDO-PERMITE_OUTRAS_TABELAS_DE_PRECOS");
    c.pizzaria = sim("PEDIDO-RAMO_PIZZARIA");
    c.restaurante = sim("PEDIDO-RAMO_RESTAURANTE_OU_SIMILAR");
    c.complementoProduto = sim("Pedido-ComplementoProduto");
    c.nfceHabilitada = sim("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_HABILITADA");
    // Only the first character is kept, so a text such as "3 - Normal" gives "3".
    c.crt = txt("Nota_Fiscal_Eletronica_CRT").left(1);
    c.etiqueta = Le_Layout_Etiqueta_Balanca();
    // An empty setting must not overwrite the "49" that the struct starts with.
    if (const QString cst = txt("NFE_SIMPLES_PIS_CST_PADRAO"); !cst.isEmpty())
        c.simplesCstPisCofins = cst;
    c.simplesAliqPis = txt("NFE_SIMPLES_PIS_ALIQ");
    c.simplesAliqCofins = txt("NFE_SIMPLES_COFINS_ALIQ");
    return c;
}

} // namespace pellurix
