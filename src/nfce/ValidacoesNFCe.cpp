/*
 * Checks on the order, the consumer, the issuer and the items of an NFC-e decide whether its
 * emission may go on. The consumer address is treated as one unit: either it is good enough as it
 * stands or, with the user's consent, it is emptied inside the TDest passed in, so a true answer
 * can come with changed data. A refusal returns false and leaves the data as it was. An emptied
 * address passes the other checks that could clear it, so the user is not asked about it again.
 */
#include "nfce/ValidacoesNFCe.h"

#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {

namespace {

// The closing bar ends the row in the message, as it does in the detail lines below, so text
// appended after the ruler starts on a new row.
const QString kRegua
    = QStringLiteral("---------------------------------------------------------------------------------|");

// The number as the checks see it: "0" for a street without one.
QString numeroDoEndereco(const TEndereco& e)
{
    return e.nro.isEmpty() && !e.xLgr.isEmpty() ? QStringLiteral("0") : e.nro;
}

// A number of "0" with nothing else filled still counts as an empty address. Country and phone are
// not looked at, so an address holding only those is empty too.
bool enderecoVazio(const TEndereco& e)
{
    return e.xLgr.isEmpty() && e.xCpl.isEmpty() && e.xBairro.isEmpty() && e.xMun.isEmpty() && e.UF.isEmpty()
        && (numeroDoEndereco(e).isEmpty() || numeroDoEndereco(e) == QStringLiteral("0")) && e.cMun == 0 && e.CEP == 0;
}

// Clears more than enderecoVazio tests: country and phone go as well, so no remnant of the address
// stays behind. Fields of the destination outside the address are not touched.
void limparEndereco(TEndereco& e)
{
    e.xLgr.clear();
    e.xCpl.clear();
    e.nro.clear();
    e.xBairro.clear();
    e.xMun.clear();
    e.UF.clear();
    e.xPais.clear();
    e.fone.clear();
    e.cMun = 0;
    e.CEP = 0;
    e.cPais = 0;
}

// Only an explicit yes counts; whatever else ExibeMsg returns is taken as a refusal.
bool sim(const QString& texto, const QString& titulo)
{
    return ExibeMsg(texto, titulo, MsgPergunta) == RespSim;
}

// One detail line: a value cut to 15 characters is closed with "...]|".
QString linha(const QString& rotulo, const QString& valor, int corte = 0, const QString& fecho = QStringLiteral("]|"))
{
    // With a cut of 15, a street of 20 characters shows its first 15 followed by "...]|", while
    // one of exactly 15 is shown whole. A cut of 0 means no limit. A shortened value ignores the
    // closing text passed in.
    if (corte > 0 && valor.size() > corte)
        return rotulo + valor.left(corte) + QStringLiteral("...]|");
    return rotulo + valor + fecho;
}

// The consumer's data as finished message rows, label and closing included, so each caller only
// joins them in the order it wants.
struct Detalhe {
    QString nome, rua, numero, complemento, bairro, cidade, municipio, estado, cep;
};

// The municipality code and the state close with "]  " instead of a bar, so they share one row
// with the CEP that ends it. Callers must therefore keep these three together and in this order.
// The prefix goes only on the parts that start a row, which is why the state and the CEP have
// none.
Detalhe detalhe(const TEndereco& e, const QString& nome, const QString& prefixo)
{
    return { linha(prefixo + QStringLiteral("NOME ......: ["), nome),
        linha(prefixo + QStringLiteral("Endereço ..: ["), e.xLgr, 15),
        linha(prefixo + QStringLiteral("Número  ...: ["), numeroDoEndereco(e)),
        linha(prefixo + QStringLiteral("Complemento: ["), e.xCpl, 15),
        linha(prefixo + QStringLiteral("Bairro ....: ["), e.xBairro, 15),
        linha(prefixo + QStringLiteral("Cidade ....: ["), e.xMun, 15),
        linha(prefixo + QStringLiteral("Cód Municíp: ["), QString::number(e.cMun), 0, QStringLiteral("]  ")),
        linha(QStringLiteral("Estado : ["), e.UF, 0, QStringLiteral("]  ")),
        linha(QStringLiteral("CEP : ["), Mascara_CEP(QString::number(e.CEP))) };
}

} // namespace

bool EanValidoNFCe(const QString& codigo)
{
    if (codigo.isEmpty())
        return true;
    const qsizetype n = codigo.size();
    if (n != 8 && n != 12 && n != 13 && n != 14)
        return false;
    // The comparison is with the plain digits 0 to 9; QChar::isDigit would also let through the
    // digits of other scripts.
    for (const QChar c : codigo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool Valida_Dados_Iniciais(int chavePedido)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT C.ESTADO, B.FILIAL FROM VEN_BASIC B INNER JOIN CLIENTES C ON "
                                                "(B.CODIGO_CLIENTE = C.CODIGO_CLIENTE) WHERE B.CHAVE_TABELA = ?"),
        { chavePedido });
    // An order that is not found, or whose client has no row in CLIENTES, gives no result because
    // of the inner join, and passes without a question.
    if (!q.next())
        return true;
    const QString estado = textoDoCampo(q, 0).trimmed();
    // Without a client state there is nothing to compare. A blank EMPRESA-UF is not excused in the
    // same way: it differs from the client's state and leads to the question.
    if (estado.isEmpty())
        return true;
    const QString uf
        = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"), textoDoCampo(q, 1)).trimmed();
    if (estado == uf)
        return true;
    return sim(QStringLiteral("IMPORTANTE: A SEFAZ (Receita) de alguns estados não permitem NFC-e interestadual,|você "
                              "deseja tentar mesmo assim enviar esta NFC-e para o estado de ")
            + Nome_Estado_Com_Preposicao(estado, false) + QStringLiteral(" ?#*DEFAULT=SIM*#"),
        QStringLiteral("NFC-e Interestadual"));
}

bool Valida_Identificacao_Consumidor(const QString& cpf, TDest& dest, const QString& nome)
{
    TEndereco& e = dest.EnderDest;
    // Name and document matter only once some address field is filled. With both present this
    // check passes however incomplete the address is; completeness is tested by
    // Valida_Endereco_Consumidor.
    if (enderecoVazio(e) || (!cpf.isEmpty() && !nome.isEmpty()))
        return true;
    if (sim(QStringLiteral("Deseja emitir agora a NFC sem NENHUMA identificação do consumidor ? |(como NOME, CPF, "
                           "ENDEREÇO)||(OBS: Esses campos acima NÃO SÃO obrigatórios junto a SEFAZ) - "
                           "MSG-01042017120344|Pergunto isto pois percebo que alguns campos da IDENTIFICAÇÃO do "
                           "consumidor foram preechidos, porém não está completo.|#*DEFAULT=SIM*#"),
            QStringLiteral("DADOS DO CONSUMIDOR INCOMPLETO"))) {
        dest.CNPJCPF = cpf;
        limparEndereco(e);
        return true;
    }
    // After a "Não" the user sees the data as it stands, with nothing cleared, and the false
    // result stops the emission so that the missing fields can be filled in.
    const Detalhe d = detalhe(e, nome, QString());
    ExibeMsg(
        QStringLiteral("Não é obrigatório informar o ENDEREÇO do consumidor, mas se você desejar informar qualquer "
                       "campo que faz parte do endereço, então deve informar também o NOME e CPF(ou CNPJ) do mesmo "
                       "- MSG-22032017193355.|")
            + kRegua + QStringLiteral("CPF/CNPJ ..: [") + Mascara_CNPJ_CPF(cpf) + QStringLiteral("]|") + d.nome + d.rua
            + d.numero + d.complemento + d.bairro + d.cidade + d.municipio + d.estado + d.cep,
        QStringLiteral("DADOS DO CONSUMIDOR INCOMPLETO - CLIQUE BARRA DE ROLAGEM"), MsgErro);
    return false;
}

bool Valida_Endereco_Consumidor(const QString& cpf, TDest& dest, const QString& nome)
{
    TEndereco& e = dest.EnderDest;
    if (enderecoVazio(e))
        return true;
    // Complement and CEP are optional here. The number cannot fail once there is a street, because
    // numeroDoEndereco turns a blank one into "0": a street, district, city, state and
    // municipality code without a number are complete.
    if (!e.xLgr.isEmpty() && !numeroDoEndereco(e).isEmpty() && !e.xBairro.isEmpty() && !e.xMun.isEmpty() && !e.UF.isEmpty()
        && e.cMun != 0)
        return true;
    if (sim(QStringLiteral("Deseja emitir agora a NFC sem NENHUM campo do Endereço (recomendado SIM)?||(OBS: O "
                           "ENDEREÇO não é obrigatório junto a SEFAZ) - MSG-01042017115105. |Recomendável = "
                           "SIM|Pergunto isto, pois vejo que alguns campos do endereço foi preenchido, porém não está "
                           "completo.|Se optar por não emitir, então será mostrado os campos que estão faltando."
                           "#*DEFAULT=SIM*#"),
            QStringLiteral("ENDEREÇO INCOMPLETO"))) {
        // Emptying the whole group, instead of only the doubtful fields, keeps a half-filled
        // address out of the note. The consumer's document number and name are not affected.
        limparEndereco(e);
        return true;
    }
    const Detalhe d = detalhe(e, nome, QStringLiteral("-"));
    ExibeMsg(
        QStringLiteral("CLIQUE BARRA DE ROLAGEM E LEIA ATÉ O FINAL PARA MELHOR COMPREENSÃO DAS REGRAS DOS DADOS DO "
                       "CLIENTE(CONSUMIDOR) - Não é obrigatório informar o ENDEREÇO do consumidor na NFC, é "
                       "possível fazer uma NFC com apenas o CPF ou CPF + NOME ou até mesmo sem nenhuma dessas "
                       "informações, porém se for informado algum campo do grupo ENDEREÇO, então deve-se "
                       "preencher demais campos deste grupo. Veja abaixo que alguns campos estão em branco.|")
            + kRegua + QStringLiteral("-CPF/CNPJ ..: [") + cpf + QStringLiteral("]|") + d.nome + d.rua + d.complemento
            + d.numero + d.bairro + d.cidade + d.municipio + d.estado + d.cep + kRegua
            + QStringLiteral(
                "OBS:|- Os campos [Nome de fantasia], [Complemento], [CEP] e [Fones] são opcionais.|- Se o "
                "campo [Complemento] for prenchido então deve-se prencher também |  os demais campos do "
                "grupo ENDEREÇO.|- O campo NÚMERO do endereço pode ser o numeral ZERO (0)"),
        QStringLiteral("ENDEREÇO INCOMPLETO - CLIQUE BARRA DE ROLAGEM"), MsgErro);
    return false;
}

bool Valida_Municipio_UF(TDest& dest)
{
    TEndereco& e = dest.EnderDest;
    // Both sides must be blank to skip the comparison. A state without a municipality code, or a
    // code without a state, goes on to the lookup.
    if (e.UF.isEmpty() && e.cMun == 0)
        return true;
    const QString ufCidade = MostraCampo_Txt(QStringLiteral("CIDADE"), QStringLiteral("CODIGO_MUNICIPIO_NFE"),
        QString::number(e.cMun), QStringLiteral("UF"));
    // The UF column of CIDADE is compared with the state's IBGE code and not with its letters: for
    // an address in "SP" the municipality's row must hold 35. Only the value from the table is
    // trimmed.
    if (ufCidade.trimmed() == Codigo_IBGE_UF(e.UF))
        return true;
    // The question itself explains the mismatch, so a refusal returns at once without a second
    // message, unlike the two checks above.
    if (!sim(QStringLiteral(
                 "Deseja emitir agora a NFC sem NENHUM campo do Endereço ? |(Recomendável = SIM)|(OBS: O "
                 "ENDEREÇO não é obrigatório junto a SEFAZ) - MSG-01042017170431||Pergunto isto, pois vejo "
                 "que o campo CÓDIGO DO MUNICÍPIO do endereço não bate com o ESTADO (UF) informado, um desses "
                 "campos está informado errado. Escolha não para corrigir essas informações.|"
                 "#*DEFAULT=SIM*#"),
            QStringLiteral("CÓDIGO MUNICÍPIO OU ESTADO INCORRETO")))
        return false;
    limparEndereco(e);
    return true;
}

bool Confirma_Nome_Sem_CPF(const QString& nomeCliente, const QString& cpf)
{
    // The name is compared exactly, apart from outer spaces, so "Consumidor" is still asked about,
    // and so is a blank name without a CPF.
    if (!cpf.isEmpty() || nomeCliente.trimmed() == QStringLiteral("CONSUMIDOR"))
        return true;
    // Only RespNao stops the emission here, while sim() demands RespSim. Replacing this call with
    // sim() would change what happens on a third answer.
    return ExibeMsg(
               QStringLiteral("Não será impresso o nome do CONSUMIDOR(nome cliente), |pois não foi informado o CPF "
                              "do mesmo.|Você confirma prosseguir assim mesmo sem a impressão do nome do CONSUMIDOR "
                              "?||Recomendado = SIM. MSG-01042017164056#*DEFAULT=SIM*#"),
               QStringLiteral("FALTA DE CPF"), MsgPergunta)
        != RespNao;
}

bool Valida_Dados_Emitente(const TEmit& emitente)
{
    const TEndereco& e = emitente.EnderEmit;
    // The issuer is held to a stricter rule than the consumer: the number is read directly, so a
    // street without one is incomplete, and trade name, state registration, CEP and country are
    // required too. Complement and phone may be blank.
    const bool completo = !emitente.CNPJCPF.isEmpty() && !emitente.xNome.isEmpty() && !emitente.xFant.isEmpty()
        && !emitente.IE.isEmpty() && !e.xLgr.isEmpty() && !e.nro.isEmpty() && !e.xBairro.isEmpty() && e.cMun != 0
        && !e.xMun.isEmpty() && !e.UF.isEmpty() && e.CEP != 0 && e.cPais != 0 && !e.xPais.isEmpty();
    if (!completo)
        ExibeMsg(
            QStringLiteral("Erro! Dados da empresa emitente da NFCe estão incompletos. Veja configuração do sistema "
                           "Guia Empresa. Veja tambêm Log_NFe.txt"),
            QStringLiteral("DADOS DO EMITENTE"), MsgErro);
    return completo;
}

bool Valida_Frete_Consumidor(const Decimal& frete, const QString& cpf, const TDest& dest, const QString& nome)
{
    const TEndereco& e = dest.EnderDest;
    // A number of "0", typed or assumed for a street without one, is not enough for a delivery,
    // although Valida_Endereco_Consumidor accepts it. Municipality code and CEP do not count here.
    const bool completo = !e.xLgr.isEmpty() && !e.xBairro.isEmpty() && !e.xMun.isEmpty() && !e.UF.isEmpty()
        && numeroDoEndereco(e) != QStringLiteral("0") && !numeroDoEndereco(e).isEmpty() && !cpf.isEmpty() && !nome.isEmpty();
    // Zero or negative freight needs no consumer data. The message is built only for freight above
    // zero with something missing.
    if (completo || !(frete > Decimal(0)))
        return true;
    const Detalhe d = detalhe(e, nome, QString());
    ExibeMsg(QStringLiteral("Só é possível emitir NFC com frete ou taxa de entrega, se os dados do cliente forem todos "
                            "preenchidos. MSG-18072017171517||CPF/CNPJ ..: [")
            + Mascara_CNPJ_CPF(cpf) + QStringLiteral("]|") + QStringLiteral("NOME ......: [") + nome
            + QStringLiteral("]|Endereço ..: [") + e.xLgr.left(15) + QStringLiteral("]|Número  ...: [") + numeroDoEndereco(e)
            + QStringLiteral("]|Bairro ....: [") + e.xBairro.left(15) + QStringLiteral("]|Cidade ....: [")
            + e.xMun.left(15) + QStringLiteral("]   Cód Municíp: [") + QString::number(e.cMun) + QStringLiteral("]||"),
        QStringLiteral("DADOS DO CONSUMIDOR INCOMPLETO"), MsgInformacao);
    return true;
}

bool Valida_Codigos_Barras(const QList<ItemValidadoNFCe>& itens)
{
    QStringList invalidos;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const ItemValidadoNFCe& item = itens[i];
        // A value already read spares a database lookup for that item. An engaged but empty value
        // counts as read: it is not looked up again and, not being "S", leaves the item out of the
        // check.
        const QString enviar = item.enviarCodigoBarras ? *item.enviarCodigoBarras
                                                       : MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"),
                                                           item.codigoProduto, QStringLiteral("ENVIAR_COD_BAR_SEFAZ"));
        if (enviar.trimmed() != QStringLiteral("S"))
            continue;
        const QString barra = item.codigoBarra.trimmed();
        // A barcode starting with 2 is accepted whatever its length or content; the others go
        // through EanValidoNFCe, where a blank one passes as well.
        if (!barra.startsWith(QLatin1Char('2')) && !EanValidoNFCe(barra))
            invalidos << QStringLiteral("> Item %1 Produto %2 EAN %3 {Inválido}")
                             .arg(i + 1, 3, 10, QLatin1Char('0'))
                             .arg(item.codigoProduto, barra);
    }
    if (invalidos.isEmpty())
        return true;
    // Failures are gathered over the whole list first, so the user sees them in one message
    // instead of one per attempt.
    ExibeMsg(QStringLiteral("Códigos dos produtos com EAN (Códigos de barras) Inválidos!||")
            + invalidos.join(QLatin1Char('|')),
        QStringLiteral("Código de barras"), MsgInformacao);
    return false;
}

bool Valida_NCM_Itens(const QList<ItemValidadoNFCe>& itens)
{
    QString sem;
    // Only a blank NCM is caught; its length and digits are not examined. The product codes are
    // collected, separated by spaces, and shown together.
    for (const ItemValidadoNFCe& item : itens)
        if (item.ncm.trimmed().isEmpty())
            sem += item.codigoProduto + QLatin1Char(' ');
    if (sem.isEmpty())
        return true;
    ExibeMsg(QStringLiteral("Produtos sem o código NCM:|") + sem, QStringLiteral("Falta de NCM"), MsgErro);
    return false;
}

} // namespace pellurix
