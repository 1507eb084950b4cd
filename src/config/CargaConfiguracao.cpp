/*
 * Fills a ValoresTela in layers, each overwriting the one before: design values, the user's INI,
 * the branch's rows, the shared rows of branch 1, the audit option and last the adjustments of the
 * tabs. The values pass through one function, which applies the field's reader and notes secrets
 * and lists as it goes. When the layers are done, the lists are pruned and the values are copied
 * as the loaded state. The order layout and the cash drawer are settled after that copy.
 */
#include "config/CargaConfiguracao.h"

#include "config/AbasFormularios.h"
#include "config/AbasNotas.h"
#include "config/GravacaoConfiguracao.h"
#include "config/LayoutsImpressao.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/IniLocal.h"
#include "shared/texto/Texto.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace pellurix {

namespace {
// Passes one stored value to its field. A secret's text stops here: its control name is noted once
// and the value never reaches the screen. For lists the raw text is kept as well, and
// manterListasQueNaoMostram later decides whether it is still needed.
void mostrar(ValoresTela& tela, const CampoConfig& campo, const QString& armazenado)
{
    if (campo.tipo == Controle::Segredo) {
        if (!armazenado.isEmpty() && !tela.segredosGuardados.contains(campo.controle))
            tela.segredosGuardados << campo.controle;
        return;
    }
    tela.definir(campo.controle, campo.aoLer ? campo.aoLer(armazenado, campo) : armazenado);
    if (campo.tipo == Controle::Lista || campo.tipo == Controle::ListaEditavel)
        tela.listasMantidas.insert(campo.controle, armazenado);
}

// The lists keep only the stored values the save would not write back as they are.
void manterListasQueNaoMostram(ValoresTela& tela)
{
    // Erasing returns the next entry, so the loop advances by itself only when it keeps one. With
    // Ler_Posicao and Gravar_Posicao over three entries, a stored "7" shows as "-1" and would be
    // written as "0", so the "7" is kept; a stored "2" comes back as "2" and is dropped.
    for (auto it = tela.listasMantidas.begin(); it != tela.listasMantidas.end();) {
        const CampoConfig* campo = Campo_Config(it.key());
        const QString gravaria = campo ? Valor_Mostrado_A_Gravar(*campo, tela) : QString();
        if (gravaria.isNull() || gravaria.trimmed() == it.value().trimmed())
            it = tela.listasMantidas.erase(it);
        else
            ++it;
    }
}

// Must run before the other layers, since it overwrites every declared field. A secret starts
// blank even when its declaration carries a design value.
void valoresDeProjeto(ValoresTela& tela)
{
    for (const CampoConfig* c : Todos_Campos_Config())
        tela.definir(c->controle, c->tipo == Controle::Segredo ? QString() : c->padrao);
}

void carregarIniUsuario(ValoresTela& tela)
{
    std::unique_ptr<ArquivoIni> ini;
    // When the INI does not open, its fields keep their design values and the flag stays false.
    tela.iniUsuarioAberto = Abre_Ini_Local(ini);
    if (!tela.iniUsuarioAberto)
        return;
    for (const CampoConfig& c : Campos_Ini_Usuario()) {
        // A key that is absent leaves the design value alone, while one that is present but empty
        // still goes through the field's reader.
        if (const std::optional<QString> valor = ini->valor(c.secaoIni, c.chave))
            mostrar(tela, c, *valor);
    }
    tela.portaGaveta = ini->valor(QStringLiteral("GERAL"), QStringLiteral("PORTA_GAVETA"), QString());
    tela.modeloGaveta = ini->valor(QStringLiteral("GERAL"), QStringLiteral("MODELO_GAVETA"), QString());
}

void carregarGaveta(ValoresTela& tela)
{
    // A port not present on this machine, or a model the list lacks, is still shown, and written back as it was.
    const int porta = Item_Que_Contem(Portas_Gaveta(), tela.portaGaveta);
    tela.definir(QStringLiteral("cmbPortasCOM"), porta >= 0 ? Portas_Gaveta()[porta] : tela.portaGaveta);
    const int modelo = Item_Que_Contem(Modelos_Gaveta(), tela.modeloGaveta);
    tela.definir(QStringLiteral("cmbModeloGaveta"), modelo >= 0 ? Modelos_Gaveta()[modelo] : tela.modeloGaveta);
}

// The branch's rows, keyed exactly as stored, in key order (a later row of one key wins).
void carregarLinhasFilial(ValoresTela& tela, int filial)
{
    // Several controls may share one key, so each key leads to a list of fields and a row fills
    // them all.
    QHash<QString, QList<const CampoConfig*>> porChave;
    for (const BlocoConfig& b : Blocos_Configuracao()) {
        for (const CampoConfig& c : b.campos) {
            if (c.origem == Origem::Filial)
                porChave[c.chave.toUpper()] << &c;
        }
    }
    QSqlQuery q = Executa_Select(
        QStringLiteral("Select SECAO_CAMPO, CONTEUDO From CONFIG where FILIAL = ? order by CHAVE_CONFIG"), { filial });
    const QString chaveCnpj = QStringLiteral("EMPRESA-CGC");
    while (q.next()) {
        // Set before the key is looked up, so a row that no field knows still marks the branch as
        // configured.
        tela.filialTinhaLinhas = true;
        const QString secao = q.value(0).toString();
        const auto campos = porChave.constFind(secao);
        if (campos == porChave.cend())
            continue;
        const QString conteudo = q.value(1).toString();
        for (const CampoConfig* c : *campos)
            mostrar(tela, *c, conteudo);
        if (secao == chaveCnpj) {
            // Content with at least one digit locks the CNPJ; a blank or digitless row leaves it
            // pending. Without such a row both flags stay false.
            tela.cnpjBloqueado = !Somente_Digitos(conteudo).isEmpty();
            tela.cnpjInicialPendente = !tela.cnpjBloqueado;
        }
    }
}

void carregarLinhasFilial1(ValoresTela& tela)
{
    for (const BlocoConfig& b : Blocos_Configuracao()) {
        for (const CampoConfig& c : b.campos) {
            if (c.origem != Origem::Filial1)
                continue;
            QSqlQuery q = Executa_Select(
                QStringLiteral(
                    "select CONTEUDO from CONFIG where SECAO_CAMPO = ? and FILIAL = 1 order by CHAVE_CONFIG"),
                { c.chave.toUpper() });
            // Reading on to the last row makes the highest CHAVE_CONFIG win, the same rule as for
            // the branch's own rows. With no row at all the field keeps what it shows.
            QString conteudo;
            bool achou = false;
            while (q.next()) {
                achou = true;
                conteudo = q.value(0).toString();
            }
            if (achou)
                mostrar(tela, c, conteudo);
        }
    }
}

void carregarAuditoria(ValoresTela& tela)
{
    if (!tela.filialTinhaLinhas)
        return;
    // A failed read does not stop the load: the text is cleared, and the box then shows ticked, as
    // it does for anything but "N".
    try {
        tela.auditoriaArmazenada = Le_Config(QStringLiteral("TXT"), QStringLiteral("Geral-Registrar_Auditoria"));
    } catch (const std::exception&) {
        tela.auditoriaArmazenada.clear();
    }
    tela.definir(QStringLiteral("CB_Registrar_Auditoria"),
        tela.auditoriaArmazenada.trimmed() == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("S"));
}

QStringList lerTitulos()
{
    QFile arquivo(plataforma::caminhoLocal(Arquivo_Titulos_Extras()));
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList linhas;
    QTextStream entrada(&arquivo);
    while (!entrada.atEnd())
        linhas << entrada.readLine();
    return linhas;
}
} // namespace

QString Arquivo_Titulos_Extras()
{
    return sessao().sPastaSistema + QStringLiteral("Matriz\\TitulosCampos_ObsExtensa.txt");
}

QStringList Layouts_Pedido()
{
    // The layouts the output choice returns are the ones the conclusion prints; a new installation has no
    // layout file of its own, and an empty list left the direct print with nothing to print.
    QStringList layouts;
    for (const LayoutImpressao& l : Layouts_Impressao())
        layouts << l.nomeDevolvido();
    const QDir dados(plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Dados")));
    // The name filter ignores case, so "pedido_a.LAY" is listed too, and hidden and system files
    // are included.
    layouts << dados.entryList({ QStringLiteral("PEDIDO*.lay") }, QDir::Files | QDir::Hidden | QDir::System,
        QDir::Unsorted | QDir::IgnoreCase);
    return layouts;
}

QString Layout_Pedido_Escolhido(const QStringList& layouts, const QString& armazenado)
{
    if (armazenado.isEmpty())
        return {};
    // The search goes on after a hit, so the last one wins: with "PEDIDO1.lay" and "PEDIDO10.lay",
    // a stored "pedido1" chooses "PEDIDO10.lay". The guard above is needed because every name
    // contains the empty text.
    QString escolhido;
    for (const QString& nome : layouts) {
        if (nome.toUpper().contains(armazenado.toUpper()))
            escolhido = nome;
    }
    return escolhido;
}

ValoresTela Carrega_Configuracao()
{
    ValoresTela tela;
    valoresDeProjeto(tela);
    carregarIniUsuario(tela);
    carregarLinhasFilial(tela, sessao().iCodigoFilial);
    // The shared options are read only for a branch that has its own rows; a new one shows their design.
    if (tela.filialTinhaLinhas)
        carregarLinhasFilial1(tela);
    carregarAuditoria(tela);
    Ajusta_Carga_Aba_NF(tela, tela.avisosCarga);
    Ajusta_Carga_Aba_NFCe(tela);
    Ajusta_Carga_Aba_NFSe(tela);
    Ajusta_Carga_Abas_Formularios(tela);
    // Has to follow the tab adjustments, since it compares what the screen finally shows with what
    // was stored.
    manterListasQueNaoMostram(tela);
    tela.carregados = tela.valores;

    tela.layoutsPedido = Layouts_Pedido();
    const QString layout = QStringLiteral("C_LayoutImpressao");
    const QString armazenado = tela.valor(layout).trimmed();
    QString escolhido = Layout_Pedido_Escolhido(tela.layoutsPedido, armazenado);
    // A stored layout no entry names (a file since removed) stays shown, so that a save keeps it.
    if (escolhido.isEmpty() && !armazenado.isEmpty()) {
        tela.layoutsPedido << armazenado;
        escolhido = armazenado;
    }
    tela.definir(layout, escolhido);
    tela.titulosExtras = lerTitulos();
    carregarGaveta(tela);
    return tela;
}

} // namespace pellurix
