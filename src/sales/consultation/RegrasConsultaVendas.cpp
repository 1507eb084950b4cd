/*
 * Holds the decisions of the order consultation that need no window: what a filter index means,
 * how a typed text is searched, which buttons a row allows, its colour, the marked rows and the
 * saved filters. Most functions work only on their arguments, and the screen applies what they
 * return. Marks are the one state kept in memory, with keys and total changing together in
 * alternar. The filters go through the local INI, where reading and writing share section and key
 * names.
 */
#include "sales/consultation/RegrasConsultaVendas.h"

#include "shared/core/Erros.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/IniLocal.h"
#include "shared/texto/Texto.h"

#include <algorithm>

namespace pellurix {

namespace {

// Position is the filter index, so the order matters. "PED" stands at 0 and 5, which means a type
// does not always lead back to one index.
const QStringList kTiposDoIndice
    = { QStringLiteral("PED"), QStringLiteral("ORC"), QStringLiteral("NFC"), QStringLiteral("NFE"),
          QStringLiteral("INU"), QStringLiteral("PED"), QStringLiteral("PED_E_ORC"), QStringLiteral("OS") };

bool statusEm(const QString& status, std::initializer_list<const char*> lista)
{
    for (const char* s : lista)
        if (status == QLatin1String(s))
            return true;
    return false;
}

// The linked document's prefix: the text before the branch digits and the hyphen ("NFC01-12" gives "NFC").
QString prefixoVinculo(const QString& vinculo)
{
    const int p = int(vinculo.indexOf(QLatin1Char('-')));
    // In "NFC01-12" the hyphen is at 5, so three characters remain. The max keeps a short text
    // such as "-5" from passing a negative length, for which QString::left returns the whole
    // string.
    return p < 0 ? QString() : vinculo.left(std::max(0, p - 2));
}

const QString kSecao = QStringLiteral("CONS_VEN");

} // namespace

QString Tipo_Doc_Do_Indice(int indice)
{
    return indice >= 0 && indice < kTiposDoIndice.size() ? kTiposDoIndice[indice] : QStringLiteral("PED");
}

int Indice_Do_Tipo_Doc(const QString& tipo)
{
    // 3 and 7 are the positions of these types in kTiposDoIndice and must move with them; -1 says
    // that no index is given for the type.
    if (tipo == QLatin1String("NFE"))
        return 3;
    if (tipo == QLatin1String("OS"))
        return 7;
    return -1;
}

QDate Inicio_Do_Periodo(int indice, const QDate& hoje)
{
    static constexpr int kDias[] = { 0, 7, 15, 30 };
    // Index 2 on 20 March gives 5 March. An index outside the table falls back to today.
    return indice >= 0 && indice < 4 ? hoje.addDays(-kDias[indice]) : hoje;
}

PassoPesquisaVenda Passo_Pesquisa_Venda(const QString& texto, int filial, bool listaVazia)
{
    PassoPesquisaVenda p;
    const QString numeroDigitado = texto.mid(6, 20);
    // Length is tested as well because six characters or fewer leave nothing after the prefix:
    // "PED01-12" gives "12", "PED01-" gives nothing.
    const bool numeroInteiro = texto.size() >= 7 && Somente_Numeros(numeroDigitado);
    p.porCliente = !texto.isEmpty() && !Somente_Numeros(texto) && !numeroInteiro;
    if (texto.isEmpty())
        return p;
    // With no rows there is nothing to locate in, so even a full number has to filter.
    if (listaVazia) {
        p.acao = PassoPesquisaVenda::Filtrar;
    } else if (Somente_Numeros(texto)) {
        p.acao = PassoPesquisaVenda::Localizar;
        // With branch 1, "12" is looked for as "PED01-12".
        p.numero
            = QStringLiteral("PED") + Completa_Zeros_Esquerda(QString::number(filial), 2) + QLatin1Char('-') + texto;
    } else if (numeroInteiro) {
        p.acao = PassoPesquisaVenda::Localizar;
        p.numero = texto;
    } else {
        p.acao = PassoPesquisaVenda::Filtrar;
    }
    return p;
}

QString Rotulo_Fiscal(const QString& s)
{
    if (s == QLatin1String("135"))
        return QStringLiteral("CANCELADA");
    if (statusEm(s, { "102", "256", "563" }))
        return QStringLiteral("INUTILIZADA");
    if (statusEm(s, { "100", "150" }))
        return QStringLiteral("ENVIADA");
    return QStringLiteral("_");
}

BotoesConsultaVendas Ajusta_Botoes(BotoesConsultaVendas b, const LinhaConsultaVenda& linha, bool somenteEscolha)
{
    // Taken from the composed link, so a linked document's number counts when the row has none of
    // its own.
    const QString prefixo = prefixoVinculo(linha.vinculoDoc());
    const bool inutilizada = Rotulo_Fiscal(linha.statusNF) == QLatin1String("INUTILIZADA");
    if (linha.numero.contains(QLatin1String("OS"))) {
        b.clonar = b.marcar = b.quitar = b.ok = b.cancelarPed = b.alterar = b.validarNFe = false;
    } else if (prefixo == QLatin1String("NFC") || prefixo == QLatin1String("PED") || prefixo == QLatin1String("ORC")
        || prefixo.isEmpty()) {
        // Drops whatever came in and starts from the struct's defaults. This branch is tested
        // before the voided one, so a voided status does not matter for these prefixes.
        b = BotoesConsultaVendas {};
    } else if (prefixo == QLatin1String("NF")) {
        b.clonar = b.marcar = b.quitar = b.fechar = b.ok = b.cancelarPed = b.alterar = b.imprimir = b.filtrar = true;
        b.validarNFe = b.validarNFCe = false;
    } else if (prefixo == QLatin1String("INC") || inutilizada) {
        b.fechar = b.filtrar = b.consChave = true;
        b.cancelarNF = b.validarNFCe = b.validarNFe = b.inutilizar = false;
        // A zero total switches off every action on the document itself, leaving close, filter and
        // the key query available.
        const bool comValor = !linha.vrTotalLiquido.isZero();
        b.imprimir = b.ok = b.cancelarPed = b.alterar = b.clonar = b.marcar = b.quitar = comValor;
    }
    // Runs last so that it overrides any branch above; closing, filtering, marking and OK keep
    // what was decided there.
    if (somenteEscolha)
        b.clonar = b.quitar = b.validarNFe = b.cancelarPed = b.alterar = b.imprimir = b.cancelarNF = b.consChave
            = b.validarNFCe = b.inutilizar = false;
    return b;
}

quint32 Cor_Linha(const LinhaConsultaVenda& l, bool marcada, const QString& coluna, int filialLogada)
{
    // Later assignments win, so the order of these tests is their priority: mark or settled first,
    // then fiscal status, then cancellation, then the status column.
    quint32 cor = marcada ? 0xB00058 : (l.quitado() ? 0x008000 : 0x000000);
    if (l.statusNF == QLatin1String("-50"))
        cor = 0x0000FF;
    if (l.statusNFTexto().contains(QLatin1String("Rejei")))
        cor = 0xFF00FF;
    // The branch is matched by "F" and two digits: for logged branch 1, "NF01-12" contains "F01"
    // and takes the first colour.
    if (statusEm(l.statusNF, { "100", "150" }))
        cor = l.vinculoDoc().contains(QLatin1Char('F') + Completa_Zeros_Esquerda(QString::number(filialLogada), 2))
            ? 0x03560A
            : 0x006231;
    // A marked row does not take the cancelled colour, so the mark stays visible.
    if (l.estaCancelado() && !marcada)
        cor = 0xFF0000;
    if (coluna == QLatin1String("STATUS_NF_TEXTO")) {
        if (l.statusNF == QLatin1String("135"))
            cor = 0xFF0000;
        else if (statusEm(l.statusNF, { "102", "256", "563" }))
            cor = 0x800080;
    }
    return cor;
}

bool MarcasConsulta::alternar(int chave, const Decimal& valor)
{
    if (marcada(chave)) {
        // The value must be the one given when marking, or the total drifts.
        m_total -= valor;
        // The key is zeroed, not removed, so readers have to skip zeros. Marking 7 and 9 and then
        // unmarking 7 leaves 0 and 9.
        for (int& c : m_chaves)
            if (c == chave)
                c = 0;
        return false;
    }
    m_total += valor;
    m_chaves.append(chave);
    return true;
}

void MarcasConsulta::aoFechar(int chaveAtual)
{
    // One live mark is enough to keep the choice as it is. Without any, the current row is added
    // as the choice, and the total is not touched.
    for (int c : m_chaves)
        if (c != 0)
            return;
    m_chaves.append(chaveAtual);
}

std::optional<FiltrosSalvos> Restaura_Filtros()
{
    try {
        const QString ini = Caminho_Ini_Local();
        bool ok1 = false, ok2 = false;
        const int tipo = Le_Config_Ini(ini, kSecao, QStringLiteral("TIPO")).toInt(&ok1);
        const int periodo = Le_Config_Ini(ini, kSecao, QStringLiteral("PERIODO")).toInt(&ok2);
        const QString todos = Le_Config_Ini(ini, kSecao, QStringLiteral("TODOS_PERIODOS"));
        // It is all or nothing: one missing or non-numeric entry discards the other two, so half a
        // filter is never restored.
        if (!ok1 || !ok2 || todos.isEmpty())
            return std::nullopt;
        // Indexes are returned unchecked; Tipo_Doc_Do_Indice and Inicio_Do_Periodo cope with
        // values out of range.
        return FiltrosSalvos { tipo, periodo, todos == QLatin1String("1") };
    } catch (const Erro&) {
        return std::nullopt;
    }
}

void Salva_Filtros(const FiltrosSalvos& f)
{
    try {
        const QString ini = Caminho_Ini_Local();
        Grava_Config_Ini(ini, kSecao, QStringLiteral("TIPO"), QString::number(f.tipo));
        Grava_Config_Ini(ini, kSecao, QStringLiteral("PERIODO"), QString::number(f.periodo));
        Grava_Config_Ini(
            ini, kSecao, QStringLiteral("TODOS_PERIODOS"), f.todosPeriodos ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (const Erro&) {
        // The filters are a convenience: a local INI that cannot be written keeps the screen working.
    }
}

} // namespace pellurix
