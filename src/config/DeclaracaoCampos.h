#pragma once

#include "config/CamposConfig.h"

// Short forms for the tabs' declarations: each line of a tab names its key, control and caption; the
// rest is set where it differs.
namespace pellurix::declaracao {

// What every control of a tab names: key, control, caption, kind, tab and group.
inline CampoConfig naAba(
    const char* chave, const char* controle, const char* legenda, Controle tipo, const char* aba, const char* grupo)
{
    CampoConfig c;
    c.chave = QString::fromUtf8(chave);
    c.controle = QString::fromUtf8(controle);
    c.legenda = QString::fromUtf8(legenda);
    c.tipo = tipo;
    c.aba = QString::fromUtf8(aba);
    c.grupo = QString::fromUtf8(grupo);
    return c;
}

inline CampoConfig marca(const char* chave, const char* controle, const char* legenda, const char* aba,
    const char* grupo = "", Leitura aoLer = nullptr)
{
    CampoConfig c = naAba(chave, controle, legenda, Controle::Marca, aba, grupo);
    c.aoLer = aoLer ? aoLer : Ler_Marca;
    c.padrao = c.aoLer(QString(), c);
    return c;
}

inline CampoConfig texto(const char* chave, const char* controle, const char* legenda, const char* aba, int limite = 0,
    const char* grupo = "", const char* padrao = "")
{
    CampoConfig c = naAba(chave, controle, legenda, Controle::Texto, aba, grupo);
    c.limite = limite;
    c.padrao = QString::fromUtf8(padrao);
    return c;
}

inline CampoConfig lista(const char* chave, const char* controle, const char* legenda, const char* aba,
    std::initializer_list<const char*> itens, const char* grupo = "", int padrao = -1)
{
    CampoConfig c = naAba(chave, controle, legenda, Controle::Lista, aba, grupo);
    for (const char* item : itens)
        c.itens << QString::fromUtf8(item);
    c.padrao = QString::number(padrao);
    c.aoLer = Ler_Posicao;
    c.aoGravar = Gravar_Posicao;
    return c;
}

inline CampoConfig calculado(const char* chave, Gravacao calculo, Origem origem = Origem::Filial)
{
    CampoConfig c;
    c.chave = QString::fromUtf8(chave);
    c.controle = QStringLiteral("#") + c.chave;
    c.tipo = Controle::Nenhum;
    c.aoGravar = calculo;
    c.origem = origem;
    return c;
}

// A list whose entries store codes; an unknown code chooses `outro`, no choice stores `semEscolha`.
inline CampoConfig codigos(
    CampoConfig c, std::initializer_list<const char*> codigos, int outro, const char* semEscolha = nullptr)
{
    for (const char* codigo : codigos)
        c.codigos << QString::fromUtf8(codigo);
    c.indiceOutro = outro;
    c.codigoSemEscolha = semEscolha ? QString::fromUtf8(semEscolha) : QString();
    c.aoLer = Ler_Codigo;
    c.aoGravar = Gravar_Codigo;
    return c;
}

// The field with its own conversions.
inline CampoConfig com(CampoConfig c, Leitura aoLer, Gravacao aoGravar = nullptr)
{
    if (aoLer)
        c.aoLer = aoLer;
    if (aoGravar)
        c.aoGravar = aoGravar;
    return c;
}
inline CampoConfig deFilial1(CampoConfig c)
{
    c.origem = Origem::Filial1;
    return c;
}
inline CampoConfig maiusculo(CampoConfig c)
{
    c.maiusculas = true;
    return c;
}
inline CampoConfig oculto(CampoConfig c)
{
    c.oculto = true;
    return c;
}
inline CampoConfig doIni(CampoConfig c, const char* secao)
{
    c.origem = Origem::IniUsuario;
    c.secaoIni = QString::fromUtf8(secao);
    return c;
}

// A column or line of a printed item, in the grid row `linha` at place `coluna` (1 column, 2 line).
inline CampoConfig posicao(const char* chave, const char* controle, const char* linha, int coluna, const char* aba,
    const char* grupo, const char* padrao = "")
{
    CampoConfig c = texto(chave, controle, coluna == 1 ? "Coluna" : "Linha", aba, 3, grupo, padrao);
    c.linhaColuna = true;
    c.aoGravar = Gravar_Linha_Coluna;
    c.linhaGrade = QString::fromUtf8(linha);
    c.colunaGrade = coluna;
    return c;
}
// The print switch of a printed item: the grid row's first place, captioned with the item's name.
inline CampoConfig imprime(const char* chave, const char* controle, const char* legenda, const char* aba,
    const char* grupo, const char* linha = nullptr)
{
    CampoConfig c = marca(chave, controle, legenda, aba, grupo);
    c.linhaGrade = QString::fromUtf8(linha ? linha : legenda);
    c.colunaGrade = 0;
    return c;
}
inline CampoConfig naGrade(CampoConfig c, const char* linha, int coluna)
{
    c.linhaGrade = QString::fromUtf8(linha);
    c.colunaGrade = coluna;
    return c;
}

} // namespace pellurix::declaracao
